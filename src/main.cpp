/*
 * Shows one window and runs Qt's event loop, whose result becomes the exit code.
 */
#include "window/form1_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tyrecalc"));
    Form1Window window;
    window.show();
    return QApplication::exec();
}
