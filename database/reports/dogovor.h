#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"
#include "common/htmlcheck.h"
#include "common/picturefile.h"

#include <QTextDocument>

namespace brv {

// A document whose pictures and style sheets from files (a template names them, or holds a
// picture in a "data:" address) are read as every file from outside is: a pipe or a device
// in their place is not opened, a picture is checked before it is decoded, and the pictures
// of the document together are bounded (the document keeps them all, and a print puts them
// into the PDF whole). Other addresses give nothing.
class TemplateDocument : public QTextDocument
{
public:
    // Why the filled template cannot be shown (the HTML bounds), empty when it can; its style
    // sheets from files are then judged with it as they are read.
    QString pageProblem(const QByteArray &html) { return m_page.check(html); }
    // Reads every picture the document shows now, so that what is refused is known before it
    // is laid out; "<name>: <reason>" for each picture and style sheet refused.
    QStringList loadPictures();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    brv::HtmlPage m_page;
    brv::PictureBudget m_pictures;
    QStringList m_refusedSheets;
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
