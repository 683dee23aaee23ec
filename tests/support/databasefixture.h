#pragma once
#include "tests/support/testenv.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace brvtest {

// The database program's databases in a temporary application folder, opened the way the
// program opens them: the settings database is the main connection, the guide database
// (and, when asked, the orders database) is attached to it. The program's paths point at
// the "Прототипы", "Проекты" and "Модели" folders of the application folder; the copied
// prototype and the constants and user module scripts start empty.
class DatabaseFixture
{
public:
    enum Databases { WithoutOrders, WithOrders };

    explicit DatabaseFixture(Databases databases = WithOrders);
    ~DatabaseFixture();
    bool isValid() const { return m_valid; }
    TestEnv &env() const { return *m_env; }

    QString settings() const { return m_settings; }
    QString guide() const { return m_guide; }
    QString orders() const { return m_orders; } // empty without the orders database
    QString protoFolder() const;    // ends with "/"
    QString projectsFolder() const; // ends with "/"

    // Runs statements on the main connection; false (with a warning) at the first failure.
    bool exec(const QStringList &statements) const;
    // Rows of a query on the main connection, columns joined by "|".
    QStringList rows(const QString &sql) const;
    // The first column of the first row, as text.
    QString value(const QString &sql) const;

private:
    QScopedPointer<TestEnv> m_env;
    QString m_settings;
    QString m_guide;
    QString m_orders;
    bool m_valid = false;
};

// Statements and queries on a named connection, as DatabaseFixture::exec and rows run them.
bool execOn(const QString &connection, const QStringList &statements);
QStringList rowsOn(const QString &connection, const QString &sql);

// The schemas of a connection: "main" and the aliases of its attached databases.
QStringList schemaNames(const QString &connection);

} // namespace brvtest
