#pragma once
#include "database/app/referencedialog.h"

// The material types allowed for one library parameter (rows of ProtoLibParamMatConnect):
// wherever a material is chosen for the parameter, the price rows of these types are offered.
class FPLParSubst : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    FPLParSubst(const QString &parameterKey, const QString &purposeKey);
    ~FPLParSubst() override;

protected:
    // Rows added here get the parameter's key in the same transaction as their insert.
    brv::SqlBatch extraStatements() const override;
    bool hasExtraChanges() const override { return false; }

private:
    QString m_parameterKey;
    QString m_purposeKey;
};
