#pragma once
#include "database/app/referencedialog.h"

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
};

// A modal editor of one short guide table: the table with its trailing row, "&Удалить запись"
// on the row header and "Закрыть", which saves and closes. Rows that other tables still
// refer to are not deleted (the reference table sees to it).
class GuideTableDialog : public ReferenceTableDialog
{
    Q_OBJECT
public:
    QAction *deleteAction() const { return m_delete; }

protected:
    void setupGuide(const GuideEditorSetup &setup);

private:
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
