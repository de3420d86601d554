#pragma once

#include "RegrasOrdens.h"

#include "db/Query.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <vector>

class QTreeView;

// The banded grid of the production order list: a tree view over the rows of the order query,
// with a header that draws the bands above the column titles, a footer with the sums of the
// quantity columns, row colours from the list's rule and, for industrial lines, the rows grouped
// by planning table (all groups open).
namespace weighing {

struct ColunaOrdem {
    QString campo;      // field of the query ("ID_TABELA_PCP")
    int banda = 0;      // 0, 1 or 2
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quantidade = false; // "##,###,##0" and a footer sum
};

// The rows of the order query. Records are numbered from 0 in the query's order; with grouping,
// the top rows are the groups (in the order their first record comes) and the records their
// children.
class TModeloOrdens : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TModeloOrdens(QList<ColunaOrdem> colunas, QObject* parent = nullptr);

    const QList<ColunaOrdem>& colunas() const { return colunas_; }
    int coluna(const QString& campo) const;
    void setTitulo(int coluna, const QString& titulo);
    QString titulo(int coluna) const { return titulos_.value(coluna); }

    // Reads every record of the query (none when it is closed); the query's position is kept.
    // campoGrupo: the field the rows are grouped by ("" for none).
    void Atualiza(db::Query& query, const QString& campoGrupo = {});
    // Reads the current record of the query again (after an edit in memory).
    void AtualizaRegistro(db::Query& query);

    const QString& agrupamento() const { return grupo_; }
    int registros() const { return int(linhas_.size()); }
    QVariant valor(int registro, const QString& campo) const;
    int registroDe(const QModelIndex& index) const; // -1 for a group row or an invalid index
    QModelIndex indiceDe(int registro, int coluna = 0) const;
    bool ehGrupo(const QModelIndex& index) const;
    QStringList grupos() const;
    double Soma(const QString& campo) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Grupo {
        QString valor;
        std::vector<int> registros;
    };
    QList<ColunaOrdem> colunas_;
    QStringList titulos_;
    QStringList nomes_;
    std::vector<std::vector<QVariant>> linhas_;
    QString grupo_;
    std::vector<Grupo> grupos_;
    std::vector<std::pair<int, int>> posicao_; // record -> (group, row in the group)
};

// Column titles under band captions.
class TCabecalhoBandas : public QHeaderView {
    Q_OBJECT
public:
    explicit TCabecalhoBandas(QWidget* parent = nullptr);
    void setBandas(const QStringList& titulos);
    const QStringList& bandas() const { return bandas_; }
    // The band of a column, from the model's columns.
    std::function<int(int logicalIndex)> bandaDaColuna;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QStringList bandas_;
};

// The footer with the sums of the quantity columns.
class TRodapeGrade : public QWidget {
    Q_OBJECT
public:
    TRodapeGrade(QTreeView* view, TModeloOrdens* modelo, QWidget* parent = nullptr);
    // The text shown under a column ("" when it has no sum or is hidden).
    QString Texto(const QString& campo) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTreeView* view_;
    TModeloOrdens* modelo_;
};

// Paints a row with the colours of the list's rule.
class TDelegadoOrdens : public QStyledItemDelegate {
    Q_OBJECT
public:
    TDelegadoOrdens(QTreeView* view, TModeloOrdens* modelo);
    // Colours of a record, the focused flag given.
    std::function<CorCelula(int registro, bool focada)> cores;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTreeView* view_;
    TModeloOrdens* modelo_;
};

class TGradeOrdens : public QWidget {
    Q_OBJECT
public:
    TGradeOrdens(QList<ColunaOrdem> colunas, QWidget* parent = nullptr);

    QTreeView* view;                // cxGrid1DBBandedTableView1
    TCabecalhoBandas* cabecalho;
    TRodapeGrade* rodape;
    TModeloOrdens* modelo;
    TDelegadoOrdens* delegado;

    // Reads the query again, grouped by campoGrupo ("" none), and focuses the query's current
    // record.
    void Atualiza(db::Query& query, const QString& campoGrupo = {});
    // The grid's font size (points), readable at the line.
    static constexpr int kPontosFonte = 12;
    // A column width given for the suite's 8 pt font, at the grid's font.
    int LarguraColuna(int larguraEm8pt) const;
    void setColunaVisivel(const QString& campo, bool visivel);
    bool colunaVisivel(const QString& campo) const;
    void setTitulo(const QString& campo, const QString& titulo);
    // The focused record (-1 none) and focusing one.
    int registroAtual() const;
    void focaRegistro(int registro);

signals:
    void registroFocado(int registro);      // the focused record changed (-1: none)
    void registroDuploClique(int registro);

private:
    void atualizaRodape();
};

} // namespace weighing
