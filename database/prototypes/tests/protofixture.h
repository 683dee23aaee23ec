#pragma once
#include "tests/support/testenv.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

class QTableView;

// The database program's three databases in a temporary application folder, opened the way
// the program opens them: the settings database is the main connection, the guide database
// is attached to it as "prototypes".
class ProtoFixture
{
public:
    ProtoFixture();
    ~ProtoFixture();
    bool isValid() const { return m_valid; }

    QString settings() const { return m_settings; }
    QString guide() const { return m_guide; }
    QString protoFolder() const; // ends with "/"
    brvtest::TestEnv &env() { return *m_env; }

    // Adds rows to the guide database through the main connection.
    bool seed(const QStringList &statements) const;
    // Rows of a query on the main connection, columns joined by "|".
    QStringList rows(const QString &sql) const;
    QString value(const QString &sql) const;

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_settings;
    QString m_guide;
    bool m_valid = false;
};

namespace protosteps {

// Picks the item of the cell's choice editor by its text and commits, as a user does.
void chooseInCombo(QTableView *view, int row, int column, const QString &itemText);
QString cell(QTableView *view, int row, int column);

} // namespace protosteps
