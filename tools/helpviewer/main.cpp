#include "tools/helpviewer/helpdialog.h"
#include "common/translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    brv::installTranslations(app);
    app.setStyleSheet(helpviewer::splitterStyleSheet());
    helpviewer::MyHelpDialog dialog;
    return dialog.exec();
}
