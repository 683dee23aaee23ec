/*
 * Sets up the settings and guide databases for a test, gives SQL access to them and drives the
 * choice editors of table views. The constructor creates both files, makes the settings database
 * the main connection and attaches the guide to it; isValid() has to be checked before anything
 * else is used. Seeding and reading both go through that connection, whose name is the settings
 * file's path.
 */
#include "protofixture.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"

#include <QComboBox>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

ProtoFixture::ProtoFixture() : m_env(new brvtest::TestEnv)
{
    m_settings = m_env->path(QStringLiteral("Settings.db"));
    m_guide = m_env->path(QStringLiteral("prototypes.db"));
    QDir().mkpath(protoFolder());
    // On failure the constructor leaves early with m_valid still false, and none of the program's
    // global paths are set.
    if (!brv::createSettingsDatabase(m_settings, false) || !brv::createGuideDatabase(m_guide, true))
        return;
    brv::setSettingsDbPath(m_settings);
    brv::setSettingsConnection(m_settings);
    brv::setGuideConnection(m_settings);
    brv::setGuideDbPath(m_guide);
    // The guide is attached to the connection set up above, so this cannot come earlier.
    brv::attachDatabase(m_settings, m_guide);
    brv::setProtoPath(protoFolder());
    brv::setModelsPath(m_env->path(QStringLiteral("Модели")) + QLatin1Char('/'));
    brv::setCopiedProtoId(0);
    m_valid = brv::attachedFiles().contains(m_settings, m_guide);
}

ProtoFixture::~ProtoFixture()
{
    // The databases are detached and the connections closed before the environment holding their
    // files is released.
    brv::detachAllDatabases(m_settings, false);
    brv::removeAllConnections();
    m_env.reset();
}

QString ProtoFixture::protoFolder() const
{
    return m_env->path(QStringLiteral("Прототипы")) + QLatin1Char('/');
}

bool ProtoFixture::seed(const QStringList &statements) const
{
    QSqlQuery query(QSqlDatabase::database(m_settings));
    for (const QString &sql : statements) {
        // Stops at the first failing statement; rows added by earlier ones stay.
        if (!query.exec(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
    }
    return true;
}

QStringList ProtoFixture::rows(const QString &sql) const
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database(m_settings));
    // A failed query gives an empty list, just like one without rows; only the warning tells them
    // apart.
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return result;
    }
    while (query.next()) {
        QStringList cells;
        for (int c = 0; c < query.record().count(); ++c)
            cells << query.value(c).toString();
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

QString ProtoFixture::value(const QString &sql) const
{
    // value(0) of an empty list is an empty string, so no row is no error. A cell text containing
    // "|" is cut there: "a|b" comes back as "a".
    return rows(sql).value(0).section(QLatin1Char('|'), 0, 0);
}

namespace protosteps {

namespace {
QComboBox *openCombo(QTableView *view)
{
    const auto combos = view->viewport()->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}
} // namespace

void chooseInCombo(QTableView *view, int row, int column, const QString &itemText)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    // Making the cell current may already have opened its editor, so edit() is called only when no
    // visible combo box is found.
    QComboBox *combo = openCombo(view);
    if (!combo) {
        view->edit(index);
        combo = openCombo(view);
    }
    QVERIFY2(combo, qPrintable(QStringLiteral("no choice editor at %1,%2").arg(row).arg(column)));
    const int position = combo->findText(itemText);
    QVERIFY2(position >= 0, qPrintable(QStringLiteral("no item '%1'").arg(itemText)));
    combo->setCurrentIndex(position);
    emit combo->textActivated(itemText); // what a pick in the list reports
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_VERIFY(!openCombo(view));
}

QString cell(QTableView *view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::EditRole).toString();
}

} // namespace protosteps
