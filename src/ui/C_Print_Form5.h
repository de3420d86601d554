#pragma once

#include "C_Form5.h"
#include "Report.h"

#include <QPrinter>

#include <functional>
#include <memory>

// Base of the report option forms ("Relatorio"): "&Visualiza", "&Imprime", hidden "E&xportar" and
// "&Envia", the printer set-up button and "&Sair".
//
// The screen puts its handlers of "&Visualiza" and "&Imprime" in EventoVisualizaFilho and
// EventoImprimeFilho. A click first clears the active control; while a run is in progress
// (BotaoClicado) further clicks are ignored, so a double click runs the report once; the flag is
// cleared afterwards even on error.
class TF_Print_Form5 : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* owner = nullptr);

    QFrame* Panel_ToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBarLayout;
    QWidget* Corpo;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar; // hidden
    QToolButton* B_Envia;    // hidden
    QToolButton* B_Impressora;
    QToolButton* B_Sair;

    bool BotaoClicado = false;
    std::function<void()> EventoVisualizaFilho;
    std::function<void()> EventoImprimeFilho;

    // The printer of the form's reports (the set-up button chooses it).
    QPrinter& Impressora() { return *impressora_; }

    void B_VisualizaClick();
    void B_ImprimeClick();
    // The print dialog on the form's printer; true when confirmed.
    bool ConfiguraImpressora();
    // Shows the report in TF_Preview (modal) and releases it.
    void Visualiza(ui::TRelatorio& relatorio);
    // Prints the report on the form's printer.
    void Imprime(ui::TRelatorio& relatorio);

protected:
    void retranslateUi() override;

private:
    void executa(const std::function<void()>& evento);
    std::unique_ptr<QPrinter> impressora_;
};
