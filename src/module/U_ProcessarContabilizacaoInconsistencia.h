#pragma once

#include "ui/C_Form5.h"
#include "ui/QueryModel.h"
#include "ui/Report.h"

#include "db/Query.h"

#include <QLabel>
#include <QTableView>

#include <memory>

// The accounting inconsistencies recorded by the server ("Inconsistências Contábeis"), shown by
// the error form after a failure of the online accounting. "&Imprime" prints the list straight to
// the printer with the company's name and the day in its header.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    std::unique_ptr<db::Query> Q_Inconsistencia;
    QTableView* cxGrid1;
    QLabel* lblRodape; // count under the grid
    QToolButton* B_Imprime;

    void AtualizaGrid();
    void B_ImprimeClick();
    // The list as a report (header: company, period).
    std::unique_ptr<ui::TRelatorioTabela> Relatorio();

protected:
    void retranslateUi() override;

private:
    ui::TQueryModel* model_ = nullptr;
};
