#include "database/orders/fcustomcut.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/ownerlock.h"
#include "common/storednumber.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/queryhelpers.h"
#include "database/reports/customwrk.h"
#include "tablekit/mymodel.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace brv {

namespace {

void cuttingRefused(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Раскрой"), text);
}

} // namespace

int cuttingMaterialIndex(const QString &cuttingDb, const QString &material)
{
    // The cutting program names a material by its position in the library, read in
    // ascending Nmb order; the name is what both programs show.
    const QStringList names =
        detail::texts(cuttingDb, QStringLiteral("SELECT Name FROM Materials ORDER BY Nmb;"), {});
    // Compared exactly: the price list may hold "ЛДСП белый" and "ЛДСП Белый" as two materials.
    return names.indexOf(material);
}

bool exportCuttingParts(const QString &customId, const QString &material, OwnerLock *keep)
{
    SqlBatch batch;
    for (const QString &sql : cutting::specTableStatements())
        batch << SqlStatement(sql);
    batch << SqlStatement("DELETE FROM Parts;");

    const QString file = applicationDir() + QStringLiteral("/Cutting.db");
    // Never under a cutting program that has the file open: it shows the job it read and
    // writes it back at its close. The lock is held while the parts are written (and after,
    // in `keep`, for the cutting program that is to take the job).
    OwnerLock local(cutting::WorkDatabase::lockPath(file));
    OwnerLock &owner = keep ? *keep : local;
    const OwnerLock::Result taken = owner.take(QStringLiteral("BrvBase"));
    if (taken == OwnerLock::Held) {
        cuttingRefused(cutting::WorkDatabase::inUseText(file, owner.holder())
                       + QStringLiteral("\nДетали материала «%1» не переданы на раскрой: закройте программу раскроя "
                                        "и повторите раскрой.")
                             .arg(material));
        return false;
    }
    if (taken != OwnerLock::Taken) {
        cuttingRefused(owner.problem()
                       + QStringLiteral("\nДетали материала «%1» не переданы на раскрой.").arg(material));
        return false;
    }
    if (!openDatabase(file))
        return false;
    struct Close
    {
        QString file;
        ~Close() { removeConnection(file); }
    } close{file};
    // The parts go to the cutting program as their own material, cut from its sheets; a
    // material its library does not hold is said here, before anything is written, rather
    // than handed over as another.
    const int index = cuttingMaterialIndex(file, material);
    if (index < 0) {
        cuttingRefused(QStringLiteral("В библиотеке материалов программы раскроя нет материала «%1».\n"
                                      "Детали этого материала не переданы на раскрой. Добавьте материал с тем же "
                                      "названием на вкладке «Настройки» программы раскроя, дайте ему листы и "
                                      "повторите раскрой.")
                           .arg(material));
        return false;
    }

    QSqlQuery items = detail::query(settingsDbPath());
    if (!detail::run(items, QStringLiteral("SELECT CustomNSItemID,Cnt,ItemName FROM CustomerNSItems WHERE CustomID = ? "
                                           "AND Cnt > '0' ORDER BY ItemSort;"),
                     {customId})) {
        showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), items.lastQuery(), items.lastError().text());
        return false;
    }
    // Every number is read within what a row of the cutting program holds: a count past it
    // would be skipped there, one past 32 bits wrapped, so the part is named here instead.
    auto refusePart = [&material](const QString &item, const QString &part, const QString &what, const QVariant &value,
                                  brv::StoredNumber outcome, qint64 minimum, qint64 maximum) {
        cuttingRefused(QStringLiteral("Детали материала «%1» не переданы на раскрой: изделие «%2», деталь «%3», %4: %5.")
                           .arg(material, item, part, what, brv::storedNumberProblem(value, outcome, minimum, maximum)));
    };
    while (items.next()) {
        const QString itemName = items.value(2).toString();
        qint64 itemCount = 0;
        const StoredNumber itemRead = storedWhole(items.value(1), 1, cutting::kMaxRowCount, &itemCount, Fractions::Refused);
        if (itemRead != StoredNumber::Read) {
            cuttingRefused(QStringLiteral("Детали материала «%1» не переданы на раскрой: изделие «%2», количество "
                                          "изделий: %3.")
                               .arg(material, itemName,
                                    storedNumberProblem(items.value(1), itemRead, 1, cutting::kMaxRowCount)));
            return false;
        }
        QSqlQuery parts = detail::query(settingsDbPath());
        if (!detail::run(parts, QStringLiteral("SELECT XD,YD,DCnt,DetName FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                               "AND CoverText = ? AND DCh = '1' AND DCnt > 0 ORDER BY SortD;"),
                         {items.value(0), material})) {
            showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), parts.lastQuery(), parts.lastError().text());
            return false;
        }
        while (parts.next()) {
            const QString partName = parts.value(3).toString();
            double sizes[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                const StoredNumber read = storedReal(parts.value(i), 0, cutting::kMaxCellSize, &sizes[i]);
                if (read != StoredNumber::Read) {
                    refusePart(itemName, partName, i == 0 ? QStringLiteral("размер X") : QStringLiteral("размер Y"),
                               parts.value(i), read, 0, cutting::kMaxCellSize);
                    return false;
                }
            }
            qint64 partCount = 0;
            const StoredNumber countRead = storedWhole(parts.value(2), 1, cutting::kMaxRowCount, &partCount, Fractions::Refused);
            if (countRead != StoredNumber::Read) {
                refusePart(itemName, partName, QStringLiteral("количество"), parts.value(2), countRead, 1,
                           cutting::kMaxRowCount);
                return false;
            }
            // Both within a row's bound, so the product holds in 64 bits.
            const qint64 count = partCount * itemCount;
            if (count > cutting::kMaxRowCount) {
                refusePart(itemName, partName,
                           QStringLiteral("количество (%1 шт. × %2 изделий)").arg(partCount).arg(itemCount),
                           count, StoredNumber::OutOfRange, 1, cutting::kMaxRowCount);
                return false;
            }
            batch << SqlStatement("INSERT INTO Parts (Material,X,Y,Cnt,Rotate,Description) VALUES(?,?,?,?,0,?);",
                                  {index, sizes[0], sizes[1], count, partName});
        }
    }
    return execSqlBatch(batch, file);
}

namespace {

// Exports one material, starts the cutting program on it and waits for that program's end
// before the next material overwrites Parts. The program is started detached, so that it
// outlives this program; its end is learnt from a process descriptor, which becomes
// readable once the process has ended, whether or not anybody has reaped it yet (a
// finished process still answers a signal probe until it is reaped, and its number may
// pass to another process afterwards).
class CuttingQueue : public QObject
{
public:
    CuttingQueue(const QString &customId, const QStringList &materials)
        : QObject(qApp), m_customId(customId), m_materials(materials)
    {
        // The cutting programs already started run on by themselves; the materials still
        // waiting would be lost without a word when this program ends first.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_materials.isEmpty())
                return;
            closeWatch();
            const QStringList left = m_materials;
            m_materials.clear();
            QMessageBox::information(nullptr, QStringLiteral("Раскрой"),
                                     QStringLiteral("Программа завершает работу: раскрой материалов «%1» не запущен.\n"
                                                    "Запустите его снова из бланка заказа.")
                                         .arg(left.join(QStringLiteral("», «"))));
        });
    }

    ~CuttingQueue() override { closeWatch(); }

    void next()
    {
        while (!m_materials.isEmpty()) {
            const QString material = m_materials.takeFirst();
            if (!waitForOpenCutting(material)) {
                m_materials.clear();
                break;
            }
            // The lock taken for writing the parts goes on to the cutting program started on
            // them: no other BrvBase writes its parts in between.
            OwnerLock owner(cutting::WorkDatabase::lockPath(applicationDir() + QStringLiteral("/Cutting.db")));
            if (!exportCuttingParts(m_customId, material, &owner))
                continue; // the failure was shown; nothing is started on a half-written table
            m_pid = 0;
            QProcess start;
            start.setProgram(siblingProgram(QStringLiteral("BrvCutting")));
            start.setWorkingDirectory(applicationDir());
            QStringList environment = QProcess::systemEnvironment();
            const bool handed = owner.handOverEnvironment(&environment);
            start.setEnvironment(environment);
            const bool started = start.startDetached(&m_pid);
            if (started && handed)
                owner.leave();
            if (!started) {
                QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                                     QStringLiteral("Не удалось запустить модуль раскроя.\nОбратитесь к разработчику "
                                                    "системы для решения этой проблемы."));
                continue;
            }
            if (!m_materials.isEmpty() && watch(m_pid))
                return;
        }
        deleteLater();
    }

private:
    // A cutting program the user has open on the working database (started by hand, from
    // the start window, or for an earlier hand-over) keeps it until it closes: the hand-over
    // waits for that, saying so, or the user cancels it. True when the file is free.
    bool waitForOpenCutting(const QString &material)
    {
        const QString file = applicationDir() + QStringLiteral("/Cutting.db");
        LockHolder holder;
        if (!OwnerLock::heldElsewhere(cutting::WorkDatabase::lockPath(file), &holder))
            return true;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Раскрой"),
                        cutting::WorkDatabase::inUseText(file, holder)
                            + QStringLiteral("\nДетали материала «%1» будут переданы на раскрой, как только она "
                                             "закроется. Закройте программу раскроя или отмените раскрой.")
                                  .arg(material),
                        QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отменить раскрой"));
        QTimer poll;
        connect(&poll, &QTimer::timeout, &box, [&box, file] {
            if (!OwnerLock::heldElsewhere(cutting::WorkDatabase::lockPath(file)))
                box.done(QMessageBox::Ok);
        });
        poll.start(250);
        return box.exec() == QMessageBox::Ok;
    }

    // Calls next() once the process has ended; false when it has ended already.
    bool watch(qint64 pid)
    {
        closeWatch();
        m_descriptor = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (m_descriptor >= 0) {
            m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] {
                closeWatch();
                next();
            });
            return true;
        }
        if (errno == ESRCH)
            return false; // no such process any more: it has ended and been reaped
        // A kernel without process descriptors: the process's state, asked now and then.
        if (!brv::processRuns(pid))
            return false;
        m_poll = new QTimer(this);
        connect(m_poll, &QTimer::timeout, this, [this, pid] {
            if (brv::processRuns(pid))
                return;
            closeWatch();
            next();
        });
        m_poll->start(300);
        return true;
    }

    void closeWatch()
    {
        // Called from the watchers' own signals: they go once the signal has returned.
        if (m_notifier) {
            m_notifier->setEnabled(false);
            m_notifier->disconnect(this);
            m_notifier->deleteLater();
            m_notifier = nullptr;
        }
        if (m_poll) {
            m_poll->stop();
            m_poll->disconnect(this);
            m_poll->deleteLater();
            m_poll = nullptr;
        }
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

    QString m_customId;
    QStringList m_materials;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_poll = nullptr;
    int m_descriptor = -1;
    qint64 m_pid = 0;
};

} // namespace

QString cuttingQueueNote(const QStringList &materials)
{
    if (materials.size() < 2)
        return {};
    return QStringLiteral("Материалы раскраиваются по очереди, каждый в своём окне программы раскроя: сначала «%1», "
                          "затем «%2».\nОкно раскроя следующего материала откроется, когда вы закроете окно "
                          "предыдущего.")
        .arg(materials.first(), materials.mid(1).join(QStringLiteral("», «")));
}

void startCuttingQueue(const QString &customId, const QStringList &materials, QWidget *over)
{
    // Said before the first run opens and left open beside it: the runs that follow open
    // only as each window closes, which nobody would guess. The box belongs to the choice
    // dialog: a window of its own would lie behind that modal dialog, out of the user's
    // reach, and would keep the program running after its main window closed. A further
    // hand-over from the same dialog says its materials in the same box.
    const QString note = cuttingQueueNote(materials);
    if (!note.isEmpty()) {
        const QString name = QStringLiteral("cuttingQueueNote");
        QMessageBox *box = over ? over->findChild<QMessageBox *>(name, Qt::FindDirectChildrenOnly) : nullptr;
        if (!box) {
            box = new QMessageBox(QMessageBox::Information, QStringLiteral("Раскрой"), note, QMessageBox::Ok, over);
            box->setObjectName(name); // its OK hides it; it goes with the dialog
            box->setWindowModality(Qt::NonModal);
        }
        box->setText(note);
        box->show();
        box->raise();
        box->activateWindow();
    }
    (new CuttingQueue(customId, materials))->next();
}

} // namespace brv

FCustomCut::FCustomCut(const QString &customId)
    : TickListDialog(QStringLiteral("FCustomCut"), QStringLiteral("Выбор материалов для раскроя"), 350, 300, 0,
                     "StartCutting", QStringLiteral("Раскрой")),
      customId(customId)
{
    actionButton->setAutoDefault(true);
    actionButton->setDefault(true);

    brv::updatePartCoverTexts(customId);
    const QString main = brv::settingsDbPath();
    const QStringList items = brv::detail::texts(
        main, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = ? AND Cnt > '0' ORDER BY ItemSort;"),
        {customId});
    for (const QString &item : items) {
        const QStringList names = brv::detail::texts(
            main, QStringLiteral("SELECT DISTINCT CoverText FROM CustomerNSItemDet WHERE CustomNSItemID = ? ORDER BY SortD"),
            {item});
        for (const QString &name : names) {
            bool found = false;
            brv::detail::firstValue(main,
                                    QStringLiteral("SELECT CustomNSItemDetID FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                                   "AND CoverText = ? AND DCh = '1' AND DCnt > 0 ORDER BY SortD;"),
                                    {item, name}, &found);
            if (found && !materialNames.contains(name))
                materialNames << name;
        }
    }
    if (materialNames.isEmpty())
        return;

    materialsFound = true;
    brv::openMemoryDatabase();
    brv::SqlBatch table = {brv::SqlStatement("CREATE TABLE CutMaterials(Checked INTEGER,Name TEXT);")};
    for (const QString &name : qAsConst(materialNames))
        table << brv::SqlStatement("INSERT INTO CutMaterials (Checked,Name) VALUES(?,?);", {0, name});
    brv::execSqlBatch(table, brv::memoryConnectionName());

    showRows(QStringLiteral("SELECT Checked,Name FROM CutMaterials;"), QSqlDatabase::database(brv::memoryConnectionName()),
             1, QStringLiteral("Название материала"));
    connect(actionButton, &QPushButton::clicked, this, &FCustomCut::startCutting);
}

FCustomCut::~FCustomCut()
{
    if (m_model) {
        releaseModel();
        brv::closeMemoryDatabase();
    }
}

void FCustomCut::startCutting()
{
    QStringList ticked;
    for (int row = 0; m_model && row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, 0), Qt::EditRole).toInt() == 1)
            ticked << m_model->data(m_model->index(row, 1), Qt::EditRole).toString();
    }
    if (ticked.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Не выбраны материалы для раскроя"),
                                 QStringLiteral("Для составления раскроя поставьте галочку напротив хотя бы одного материала."));
        return;
    }
    brv::startCuttingQueue(customId, ticked, this);
}
