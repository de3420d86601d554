/*
 * Builds the report option form: a toolbar of six buttons over an empty body widget, Corpo, and
 * sends the view and print clicks through executa(), which runs the screen's handler only while no
 * other run is in progress. The printer is created once, in the constructor's initializer, and the
 * set-up dialog, the preview and direct printing all use that same object, so a printer chosen
 * with the set-up button applies to every later preview and print.
 */
#include "C_Print_Form5.h"
#include "Dialogs.h"
#include "U_Preview.h"

#include "app/Exceptions.h"

#include <QPrintDialog>
#include <QStyle>
#include <QVBoxLayout>

TF_Print_Form5::TF_Print_Form5(QWidget* owner) : ui::TForm(owner), impressora_(ui::CriaImpressora())
{
    setModoEnter(ModoEnter::ComoTab);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ui::TForm::MontaToolBar(this, layout, Panel_ToolBar, ToolBar1, ToolBarLayout);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    layout->addWidget(Corpo, 1);

    // Each button takes a standard icon of the widget's current style.
    auto botao = [this](const char* nome, QStyle::StandardPixmap icone) {
        return ui::TForm::InsereBotao(ToolBar1, ToolBarLayout, nome, style()->standardIcon(icone));
    };
    B_Visualiza = botao("B_Visualiza", QStyle::SP_FileDialogContentsView);
    B_Imprime = botao("B_Imprime", QStyle::SP_DialogSaveButton);
    B_Exportar = botao("B_Exportar", QStyle::SP_DriveFDIcon);
    B_Envia = botao("B_Envia", QStyle::SP_ArrowForward);
    B_Impressora = botao("B_Impressora", QStyle::SP_ComputerIcon);
    B_Sair = botao("B_Sair", QStyle::SP_DialogCloseButton);
    B_Exportar->hide();
    B_Envia->hide();

    using korva::app::Slot;
    connect(B_Visualiza, &QToolButton::clicked, this, Slot(this, &TF_Print_Form5::B_VisualizaClick));
    connect(B_Imprime, &QToolButton::clicked, this, Slot(this, &TF_Print_Form5::B_ImprimeClick));
    connect(B_Impressora, &QToolButton::clicked, this, Slot(this, [this] { ConfiguraImpressora(); }));
    connect(B_Sair, &QToolButton::clicked, this, Slot(this, [this] { close(); }));

    // Runs after every button exists, since it sets their texts; inside a constructor the call
    // would reach this class's version even without the qualification.
    TF_Print_Form5::retranslateUi();
}

void TF_Print_Form5::executa(const std::function<void()>& evento)
{
    // The active control is cleared even when the click is then ignored.
    LimpaControleAtivo();
    if (BotaoClicado)
        return;
    // The flag is set before the handler runs, so a second click that arrives during the run (for
    // example through the preview's modal loop) returns at the check above.
    BotaoClicado = true;
    struct Limpa {
        bool& flag;
        // The guard's destructor clears the flag when executa returns or the handler throws, so
        // the next click works again.
        ~Limpa() { flag = false; }
    } limpa{BotaoClicado};
    // An empty handler runs nothing, but the flag is still set and cleared.
    if (evento)
        evento();
}

void TF_Print_Form5::B_VisualizaClick() { executa(EventoVisualizaFilho); }
void TF_Print_Form5::B_ImprimeClick() { executa(EventoImprimeFilho); }

bool TF_Print_Form5::ConfiguraImpressora()
{
    // The dialog edits impressora_ itself; going through ExecModal lets tests answer it.
    QPrintDialog dialogo(impressora_.get(), this);
    return ui::ExecModal(dialogo) == ui::mrOk;
}

void TF_Print_Form5::Visualiza(ui::TRelatorio& relatorio)
{
    // The preview lives on the stack and is destroyed when Execute returns.
    TF_Preview preview(this);
    preview.Execute(relatorio, impressora_.get());
}

void TF_Print_Form5::Imprime(ui::TRelatorio& relatorio) { ui::ImprimeRelatorio(relatorio, *impressora_); }

void TF_Print_Form5::retranslateUi()
{
    ui::TForm::retranslateUi();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Envia->setText(tr("&Envia"));
    B_Impressora->setText(tr("Im&pressora"));
    B_Impressora->setToolTip(tr("Configurar a impressora"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}
