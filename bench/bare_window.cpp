// The yardstick of bench/memory.sh: a bare Qt Widgets window, the least any
// Qt desktop tool of ours could use.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
