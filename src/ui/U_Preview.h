#pragma once

#include "C_Form5.h"
#include "Report.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>

class TNumEdit;
class QGraphicsView;
class QKeyEvent;

// The report preview ("Visualização"): the pages in a viewer, the zoom list, the page field and
// the page buttons, "&Imprime" and "&Sair".
//
// Execute() shows it modally. On show the zoom list takes its first entry ("Largura da Página")
// and Executed is cleared; the first time the page field gets the focus the report is drawn into
// the viewer. "&PDF" writes the report to a PDF file the operator names. In the page field: Page Up / Page Down scroll by ten steps and at the top / bottom of
// the page go to the previous / next page; Ctrl+Home / Ctrl+End first and last page; Home / End
// top and bottom of the page; the arrows scroll one step; Enter or leaving goes to the page typed.
class TF_Preview : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr);
    ~TF_Preview() override;

    QFrame* Panel_ToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBarLayout;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Pdf;
    QToolButton* B_Primeira;
    QToolButton* B_Anterior;
    QToolButton* B_Proxima;
    QToolButton* B_Ultima;
    TNumEdit* NumEdit1;    // page field
    QComboBox* cmbZoom;
    QLabel* L_Status;
    QPrintPreviewWidget* ppViewer1;

    bool Executed = false; // pages already generated

    // Shows the report (modal); printer: the page set-up to preview with and print on (the
    // preview's own default printer when null).
    int Execute(ui::TRelatorio& relatorio, QPrinter* printer = nullptr);

    int PaginaAtual() const;
    int TotalPaginas() const;
    void IrParaPagina(int pagina);
    // The viewer's vertical scroll position (tests, keys).
    QGraphicsView* Visor() const;

    void B_ImprimeClick();
    // "&PDF": asks for the file (a save dialog through the dialog seam) and writes it.
    void B_PdfClick();
    // Writes the report to a PDF file with the preview's page set-up.
    void ExportaPdf(const QString& arquivo);
    void cmbZoomChange(int indice);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;

private:
    void gera();
    void atualizaPagina();
    bool teclaPagina(QKeyEvent* event);
    // Scroll positions (vertical scroll bar values) of the top and the bottom of a page.
    int topoDaPagina(int pagina) const;
    int fundoDaPagina(int pagina) const;

    std::unique_ptr<QPrinter> impressoraPropria_;
    QPrinter* impressora_ = nullptr;
    ui::TRelatorio* relatorio_ = nullptr;
    bool gerar_ = false;
    bool dimensionada_ = false;
};
