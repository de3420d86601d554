#pragma once

#include "labels/Grf.h"
#include "labels/PortaIni.h"
#include "ui/C_Form5.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <vector>

class QAbstractTableModel;

// The GRF forms: "Selecionar Pacotes GRF" lists the graphics packages, pre-marking those the
// screen's layouts need (scratch list 99 of KORVA.CLAUSULA_IN, filled by the weighing screen);
// "&Arquivos" lists the files of the marked packages in "Selecionar Arquivos", whose "&Enviar"
// sends each marked file byte for byte to the GRF port (PORT.INI of the port form "&Porta") and
// logs it. All statements run on the database given (the screen's).
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF(db::Database& db, QWidget* owner = nullptr, const QString& pasta = labels::PastaPortas());
    ~TF_ImpressaoEtiquetaInternaGRF() override;

    QToolButton* B_Arquivos;
    QToolButton* B_Porta;
    QTabWidget* PageControl1;
    QTableView* GridPacotes;
    QTableView* GridLayouts;
    QPushButton* B_MarcaTodos;
    QPushButton* B_DesmarcaTodos;
    QPushButton* B_Inverte;

    std::vector<labels::grf::Pacote>& Pacotes() { return pacotes_; }

    void B_ArquivosClick();
    void B_PortaClick();
    void B_SairClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    void marca(int modo); // 0 clear, 1 all, 2 invert

    db::Database& db_;
    QString pasta_;
    std::vector<labels::grf::Pacote> pacotes_;
    std::vector<labels::grf::Pacote> layouts_; // the layouts of the screen (id, description)
    QAbstractTableModel* modeloPacotes_ = nullptr;
    QAbstractTableModel* modeloLayouts_ = nullptr;
    bool aberto_ = false;
};

class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(db::Database& db, std::vector<labels::grf::Arquivo> arquivos, const QString& porta,
                                          QWidget* owner = nullptr, const QString& estacao = {});

    QToolButton* B_Enviar;
    QTableView* GridArquivos;
    QPlainTextEdit* Memo1;

    std::vector<labels::grf::Arquivo>& Arquivos() { return arquivos_; }
    void B_EnviarClick();

protected:
    void retranslateUi() override;

private:
    db::Database& db_;
    std::vector<labels::grf::Arquivo> arquivos_;
    QString porta_;
    QString estacao_;
    QAbstractTableModel* modelo_ = nullptr;
};

namespace labels {
// The weighing screen's "&Carregar GRF" after it filled scratch list 99: shows the package form.
void MostraPacotesGRF(db::Database& db, QWidget* owner = nullptr, const QString& pasta = PastaPortas());
} // namespace labels
