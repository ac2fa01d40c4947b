// The reference for the start-up measure: the least a Qt Widgets program does to paint a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(358, 357);  // the splash's size at 100 %
    window.show();
    return QApplication::exec();
}
