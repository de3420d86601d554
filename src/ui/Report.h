#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QPainter;

namespace ui {

// A report the preview (TF_Preview) and the print forms can show and print: it draws all its
// pages on a printer, calling printer.newPage() between pages.
class TRelatorio {
public:
    virtual ~TRelatorio();
    virtual QString Titulo() const = 0;
    virtual void Desenha(QPrinter& printer, QPainter& painter) = 0;
};

// A simple tabular report: title and header lines on every page, a row of column titles, the
// rows, a footer with the page number. Widths are relative.
class TRelatorioTabela : public TRelatorio {
public:
    struct Coluna {
        QString titulo;
        double largura = 1;
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };

    QString titulo;
    QStringList cabecalho;   // lines under the title
    QList<Coluna> colunas;
    QList<QStringList> linhas;
    QString rodape;          // a last line after the rows (totals, counts)

    QString Titulo() const override { return titulo; }
    void Desenha(QPrinter& printer, QPainter& painter) override;
};

// The printer the module prints reports on: the workstation's default printer, or a PDF file when
// a destination file was set (tests, technicians).
std::unique_ptr<QPrinter> CriaImpressora();
void SetDestinoImpressao(const QString& pdfFile); // "" = the default printer
// Prints a report on a printer; an error "Não foi possível iniciar a impressão." when the
// printer cannot start.
void ImprimeRelatorio(TRelatorio& relatorio, QPrinter& printer);

} // namespace ui
