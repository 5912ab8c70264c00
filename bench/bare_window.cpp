// The baseline of the outside start measurement: a Qt program that shows one
// empty window of the playfield's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(437, 284);
    window.show();
    return app.exec();
}
