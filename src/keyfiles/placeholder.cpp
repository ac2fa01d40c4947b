// Replaced by the first model file of this folder.
