// A resizable window of another program, for the end-to-end tests: what a desktop's maximise
// routes do to a window that may be maximised, beside the game's that may not.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Resizable"));
    window.resize(240, 160);
    window.show();
    return QApplication::exec();
}
