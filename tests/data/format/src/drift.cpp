// Not formatted: the format check must name this file.
int  Drift( ) {return 1;}
