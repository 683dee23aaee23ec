#pragma once
#include "database/app/referencedialog.h"
#include "database/prices/guidereferences.h"

#include <QKeySequence>
#include <QSize>

namespace brv {

// What tells one short guide editor from another.
struct GuideEditorSetup
{
    QString objectName;
    QString title;
    QSize size;
    ReferenceTableSpec spec;
    QString saveQuestion;
    QKeySequence deleteShortcut;
    int nameColumn = 1;              // names a row in messages
    QList<KeyReference> references;  // rows of other tables that hold this guide's keys
};

// A modal editor of one short guide table: the table with its trailing row, "&Удалить запись"
// on the row header and "Закрыть", which saves and closes. Rows that other tables still
// refer to are not deleted.
class GuideTableDialog : public ReferenceTableDialog
{
    Q_OBJECT
public:
    QAction *deleteAction() const { return m_delete; }

protected:
    void setupGuide(const GuideEditorSetup &setup);

private slots:
    void deleteUnreferencedRows();
    void editedWithReferences(const QString &text);

private:
    QList<KeyReference> m_references;
    int m_nameColumn = 1;
    QAction *m_delete = nullptr;
};

class FMatTypes : public GuideTableDialog
{
    Q_OBJECT
public:
    FMatTypes();
};

class FUnits : public GuideTableDialog
{
    Q_OBJECT
public:
    FUnits();
};

class FCoverTypes : public GuideTableDialog
{
    Q_OBJECT
public:
    FCoverTypes();
};

class FTexnics : public GuideTableDialog
{
    Q_OBJECT
public:
    FTexnics();
};

class FLongs : public GuideTableDialog
{
    Q_OBJECT
public:
    FLongs();
};

} // namespace brv
