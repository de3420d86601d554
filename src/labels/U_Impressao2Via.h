#pragma once

#include "labels/Etiqueta.h"
#include "ui/C_Filter5.h"
#include "ui/Panel.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

#include <memory>

class TGeraEtiquetaTesteira;

// The second copy's own message box: borderless, 896 x 130, centred, the message as the caption
// of Panel1 in dark red, "&Sim", "&OK" and "&Não" (Esc presses "&Não" even when it is hidden).
// resultado: 6 after "&Sim", 1 after "&OK", 7 after "&Não"; the modal result is OK for "&Sim" and
// "&OK", cancel for "&Não". Every showing plays the error sound.
class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* owner = nullptr);

    ui::TPanel* Panel1;
    QPushButton* btnSim;
    QPushButton* btnOK;
    QPushButton* btnNao;
    int resultado = 0;

    QString textoDialogo() const { return Panel1->Caption(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

// "Impressão Segunda Via ": the box's details and the reason of a second copy of its label. The
// caller sets idLoteEntrada and shows it; OK means: print a second copy with the reason idMotivo().
// A box that does not exist, was shipped or is attached to an order item gets a message and the
// form closes without confirmation. The reason is a code of KORVA_PCP.MOTIVO_SEGUNDA_VIA (F3 or
// the button searches them); OK closes only with a registered one.
class TF_Impressao2Via : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_Impressao2Via(QWidget* owner = nullptr, db::Database& banco = db::Database::byName(db::kDataBase));
    ~TF_Impressao2Via() override;

    QVariant idLoteEntrada;

    QLabel* lblMotivo;
    QLineEdit* edtMotivo;
    QToolButton* btnMotivo;
    QLabel* txtMotivo;
    QGroupBox* grpDetalhes;     // "Detalhes da Etiqueta"
    std::unique_ptr<db::Query> Q_Etiqueta;
    TF_ImpressaoEtiquetasMensagem* F_Mensagem; // owned by the form

    // The registered reason (valid after OK).
    QVariant idMotivo() const { return idMotivo_; }
    // The box's number as the database holds it (after showing, when the box was found).
    QString numeroCaixa() const { return numeroCaixa_; }

    void btnMotivoClick();
    // Validates the reason typed: true when it is registered (its description shown). An empty
    // reason or "0" clears the field; an unknown one (or one that is not a number) is refused with
    // "Motivo Impressão 2ª Via não Localizado!" and the focus stays in the field.
    bool ValidaMotivo();
    void SpeedButton2Click() override;
    // Shows a message in the form's message box, "&OK" alone.
    void Mensagem(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
    void done(int resultado) override;

private:
    void abreEtiqueta();

    db::Database& banco_;
    QList<std::pair<QLabel*, QLabel*>> detalhes_; // caption and value of each detail
    QVariant idMotivo_;
    QString validado_;       // the text of the last validation
    bool validando_ = false;
    bool semEtiqueta_ = false;
    QString numeroCaixa_;
};

namespace labels {

// KORVA_RH.FUNCIONARIO.PERMITE_IMPRESSAO_2_VIA of a user: true when it is 1.
bool PermiteSegundaVia(const QString& usuario, db::Database& banco = db::Database::byName(db::kDataBase));

// A second copy of a box's label, as the return screen's F10 asks for it: the user is verified
// with a login ("Login"), the verified user's permission is checked ("Usuário sem permissão para
// emitir segunda via de etiqueta! ..." otherwise), the box's form asks for the reason, and on OK
// one label is started with the second-copy bookkeeping (the box marked, the copy logged in
// KORVA_PCP.SEGUNDA_VIA; the mark undone when the label does not print).
//
// `etq` is the label as the caller fills it for the box: idLoteEntrada, layout, language, port,
// codigoEmpresa, nomeTerminal, imprimeTesteira. The box number, the reason and the second-copy
// flag are set here. Returns the started run, or nullptr when nothing was started.
TGeraEtiquetaTesteira* ImprimeSegundaVia(QWidget* owner, TEtiqueta etq,
                                         db::Database& banco = db::Database::byName(db::kDataBase));

} // namespace labels
