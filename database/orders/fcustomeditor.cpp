// The round trip of an order's project through the 3D editor.
#include "database/orders/fcustom.h"
#include "database/orders/orderimport.h"

#include "common/appfolder.h"
#include "common/fileopen.h"
#include "common/filewrite.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/prototypes/protolibexport.h"
#include "tablekit/smallwidgets.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <QMessageBox>

namespace {

// Runs what it is given once, from the event loop, after the window it watches is hidden
// (closed, answered or destroyed); it lives as long as the owner at most.
class AfterHidden : public QObject
{
public:
    AfterHidden(QWidget *window, QObject *owner, std::function<void()> then) : QObject(owner), m_then(std::move(then))
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &AfterHidden::fire);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            fire();
        }
        return false;
    }

private:
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        QTimer::singleShot(0, parent(), m_then);
        deleteLater();
    }

    std::function<void()> m_then;
    bool m_fired = false;
};

} // namespace

void FCustom::runBrelvik()
{
    int catalog = 0;
    const bool hasCatalog = currentCatalog(catalog);
    brv::writeEditorConfig(hasCatalog ? brv::catalogLibraryFiles(catalog) : QStringList());

    const QString project = brv::custPrjPath() + customId + QStringLiteral(".xml");
    // The order's design is the file itself: through a link the editor would open, and save
    // over, a file outside the orders folder.
    QString reason = brv::linkProblem(project);
    if (!reason.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2")
                                                              .arg(project, brv::reasonSentence(reason)));
        return;
    }
    // An empty file is a new project to the editor.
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
    const QString link = brv::linkProblem(resultFile);
    if (!link.isEmpty()) {
        // What the editor wrote is a file in the orders folder, never one a link leads to.
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2\nПроект не загружен.")
                                 .arg(resultFile, brv::reasonSentence(link)));
    } else if (QFile::exists(resultFile)) {
        importDesign(resultFile);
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

void FCustom::importDesign(const QString &resultFile)
{
    // A window of the order open over the form (the items in detail, the print choice) writes
    // what it shows when it closes: the design comes in after it, not under it.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        new AfterHidden(modal, this, [this, resultFile]() {
            if (QFile::exists(resultFile))
                importDesign(resultFile);
        });
        return;
    }
    // The edits of the page shown count as the order's: they are stored first.
    if (!saveItemTable(itemPage))
        return;
    int catalog = 0;
    const QString library = currentCatalog(catalog) ? brv::catalogLibraryName(catalog) : QString();
    const brv::OrderImport imported =
        brv::importOrderResult(customId, library, resultFile, [this](const QList<brv::OrderEditLost> &lost) {
            return askReplaceOrderEdits(lost);
        });
    // The page shows the items as they are stored now, and the sums follow them.
    loadItemTable(0);
    if (imported == brv::OrderImport::Failed || imported == brv::OrderImport::Kept)
        return;
    recalcAll();
    if (imported == brv::OrderImport::ReplacedPriced) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Изделия нужно рассчитать заново"),
                        QStringLiteral("Проект из графического редактора заменил нестандартные изделия заказа: "
                                       "их цены, расчёты и чертежи удалены."),
                        QMessageBox::Ok, this);
        box.setInformativeText(QStringLiteral("Рассчитайте изделия заново: страница «Нест.элем», кнопка «Состав "
                                              "подробно», затем «Запуск расчета»."));
        box.exec();
    }
}

bool FCustom::askReplaceOrderEdits(const QList<brv::OrderEditLost> &lost)
{
    QStringList lines;
    for (const brv::OrderEditLost &item : lost) {
        lines << item.item + QLatin1Char(':');
        for (const QString &value : item.values)
            lines << QStringLiteral("    %1").arg(value);
    }
    // The box shows what fits on a screen; the details hold all of it.
    const int shown = 24;
    QStringList head = lines.mid(0, shown);
    if (lines.size() > shown)
        head << QStringLiteral("… и ещё %1 строк (см. подробности)").arg(lines.size() - shown);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Изменения заказа"),
                    QStringLiteral("После последней загрузки проекта изделия заказа изменены в заказе. Проект из "
                                   "графического редактора заменит их:\n\n%1")
                        .arg(head.join(QLatin1Char('\n'))),
                    QMessageBox::NoButton, this);
    QPushButton *design = box.addButton(QStringLiteral("Взять из проекта"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(QStringLiteral("Оставить заказ"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.setInformativeText(QStringLiteral("«Взять из проекта»: изделия заказа заменяются изделиями проекта, их цены, "
                                          "расчёты и чертежи удаляются.\n«Оставить заказ»: заказ остаётся как есть, "
                                          "проект не загружается; чтобы загрузить его позже, сохраните проект в "
                                          "графическом редакторе ещё раз."));
    if (lines.size() > shown)
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.exec();
    return box.clickedButton() == design;
}

