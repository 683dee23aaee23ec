#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

#include <QTextDocument>

namespace brv {

// A document whose pictures and style sheets from files (a template names them) are read
// as every file from outside is: a pipe or a device in their place is not opened, and a
// picture is checked before it is decoded.
class TemplateDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// A sales contract of an order, filled from an HTML template of the application folder's
// "Reports" folder: %1..%29 become the firm's requisites and the order's data.
class RCustomDogovor50 : public ReportDialog
{
    Q_OBJECT
public:
    RCustomDogovor50(OrderForm *order, const QString &templateFile);
    ~RCustomDogovor50() override;

    void preview(const QString &title);

    // False when the template could not be read (the user has been told).
    bool isLoaded() const { return m_loaded; }
    const QTextDocument &document() const { return m_document; }

    // The 29 placeholder values, in placeholder order, as plain texts.
    static QStringList placeholderValues(const OrderFormData &order, const QStringList &firm);

public slots:
    void paintDogovor(QPrinter *printer);

private:
    TemplateDocument m_document;
    bool m_loaded = true;
};

} // namespace brv
