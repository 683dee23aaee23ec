#include "tools/helpviewer/helpdialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setStyleSheet(helpviewer::splitterStyleSheet());
    helpviewer::MyHelpDialog dialog;
    return dialog.exec();
}
