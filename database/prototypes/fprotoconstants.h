#pragma once
#include "database/app/referencedialog.h"

// The named constants that prototype formulas may use (table Constants of the guide). Every
// save also rewrites the 3D editor's own list of constants, and a save that stored changes
// gives the calculation its new constants script.
class FProtoConstants : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    FProtoConstants();
    ~FProtoConstants() override;

public slots:
    // "Закрыть": saves, whether or not anything changed, and closes.
    void saveAndClose();

protected:
    bool save() override;

private:
    // The rows that formulas could not use, as the user sees them; empty when all can.
    QStringList unusableRows() const;
};

// The allowed values of one prototype parameter of the value list type (rows of
// ProtoParSubst owned by the parameter).
class FParSubst : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    explicit FParSubst(const QString &parameterId);
    ~FParSubst() override;

    QAction *copyAction() const { return m_copy; }
    QAction *pasteAction() const { return m_paste; }

public slots:
    void copyRow();
    void pasteRow();

private:
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
};

// The value rows of ProtoParSubst as both value list dialogs show them.
brv::ReferenceTableSpec paramValuesSpec(const QString &valueHeader);
