// The round trip of an order's project through the 3D editor.
#include "database/orders/fcustom.h"
#include "database/orders/orderimport.h"

#include "common/appfolder.h"
#include "common/filewrite.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/prototypes/protolibexport.h"
#include "tablekit/smallwidgets.h"

#include <QFile>
#include <QMessageBox>

void FCustom::runBrelvik()
{
    int catalog = 0;
    const bool hasCatalog = currentCatalog(catalog);
    brv::writeEditorConfig(hasCatalog ? brv::catalogLibraryFiles(catalog) : QStringList());

    const QString project = brv::custPrjPath() + customId + QStringLiteral(".xml");
    // An empty file is a new project to the editor.
    QString reason;
    if (!QFile::exists(project) && !brv::writeFileAtomically(project, QByteArray(), &reason)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2")
                                                              .arg(project, brv::reasonSentence(reason)));
        return;
    }

    auto *process = new QProcess(this);
    // The editor's output goes where ours goes: a pipe nobody reads would stop it once full.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    if (!brv::startSibling(*process, QStringLiteral("Brelvik"), {project})) {
        delete process;
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось запустить Графический редактор."));
        return;
    }
    m_editors << process;
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &FCustom::afterRunBrelvik);
}

void FCustom::afterRunBrelvik(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    show();
    raise();
    activateWindow();
    const bool crashed = exitStatus == QProcess::CrashExit;
    if (crashed) {
        QMessageBox::warning(
            this, QStringLiteral("Ошибка"),
            QStringLiteral("Работа в Графическом редакторе была некорректно\nзавершена. Если Вы выполняли сохранение "
                           "проекта в процессе\nпроектирования, то все сохраненные файлы будут доступны при\nповторном "
                           "запуске редактора. Также Вы можете обратиться к\nразработчику программы для ее доработки с "
                           "указанием конкретных\nопераций, при которых произошел этот сбой. Спасибо за понимание."));
    }
    const QString resultFile = brv::custPrjPath() + customId + QStringLiteral(".db");
    if (QFile::exists(resultFile)) {
        int catalog = 0;
        const QString library = currentCatalog(catalog) ? brv::catalogLibraryName(catalog) : QString();
        brv::importOrderResult(customId, library, resultFile);
    } else if (!crashed) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Проект не изменился"),
                        QStringLiteral("Отсутствует файл базы данных проекта:"), QMessageBox::Ok, this);
        box.setInformativeText(resultFile);
        box.setDetailedText(
            QStringLiteral("Для создания базы данных проекта:\n\nВ Графическом редакторе по завершению проектирования "
                           "используйте:\nменю Проект->Сохранить, выберите необходимые виды. При этом автоматически "
                           "будет создана база данных %1, включающая информацию о параметрических объектах и "
                           "пользовательских параметрах.")
                .arg(resultFile));
        box.exec();
    }
    // The process object has done its work; closing the form is allowed again.
    if (auto *process = qobject_cast<QProcess *>(sender())) {
        m_editors.removeAll(process);
        process->deleteLater();
    }
}
