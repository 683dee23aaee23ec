// A cutting specification saved under a new name onto a disk that has no room for it,
// through the menu a user takes: the save fails with the reason in Russian, keeps the file
// that was there byte for byte and leaves no temporary file beside it. A full disk of the
// test's own is a small tmpfs, which only root may mount: without it the case is skipped.

#include "cutting/ui/tests/cuttingtesthelpers.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/smalldisk.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SmallDisk;
using corpus::entries;

namespace {

// Answers the question whether to replace the chosen file with "Да"; the other boxes are
// the answerer's.
class ReplaceConfirmer : public QObject
{
public:
    ReplaceConfirmer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace

class TestCuttingWriteInputs : public QObject
{
    Q_OBJECT
private slots:
    void cuttingSpecificationOnFullDisk();
};

void TestCuttingWriteInputs::cuttingSpecificationOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    auto env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(env->isValid());
    cutting::setSpecFileName(QString());
    cutting::setLastSpecPath(disk.path());
    const QString job = disk.path() + QStringLiteral("/job.db");
    QVERIFY(brvtest::SqliteFixture::create(job, cutting::specTableStatements()
                                                    + QStringList{"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,2800,2070,1);"}));
    const QByteArray old = corpus::readBytes(job);
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    auto window = cuttingtest::openWindow(*env, {"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,1000,1000,1);"});
    {
        DialogAnswerer answers;
        ReplaceConfirmer replace;
        answers.file(job).always(QMessageBox::Ok);
        window->findChild<QAction *>(QStringLiteral("m_saveAsSpec"))->trigger();
        // The boxes after the file dialog: SQLite finds the disk full as it fills the new file.
        QString said;
        for (const DialogAnswerer::Seen &box : answers.seen()) {
            if (box.className == QLatin1String("QMessageBox"))
                said += box.title + QLatin1Char('|') + box.text + QLatin1Char('|') + box.details + QLatin1Char('\n');
        }
        QVERIFY2(said.contains(QStringLiteral("на диске нет места")), qPrintable(said));
        QVERIFY2(corpus::speaksRussian(said, {job}), qPrintable(said));
    }
    QVERIFY(cutting::specFileName().isNull());
    QCOMPARE(corpus::readBytes(job), old);
    QCOMPARE(entries(disk.path()), before);
    cuttingtest::closeAll(window, env);
}

QTEST_MAIN(TestCuttingWriteInputs)
#include "tst_cuttingwriteinputs.moc"
