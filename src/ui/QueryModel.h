#pragma once

#include "db/Query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QTableView;

namespace ui {

// A grid column over a field of a query.
struct Coluna {
    Coluna(QString campo_, QString titulo_ = {}, Qt::Alignment alinhamento_ = Qt::AlignLeft | Qt::AlignVCenter,
           std::function<QString(const QVariant&)> formato_ = {})
        : campo(std::move(campo_)), titulo(std::move(titulo_)), alinhamento(alinhamento_), formato(std::move(formato_))
    {
    }
    QString campo;   // field name as the query reports it ("CODIGO_EMPRESA")
    QString titulo;  // column title (translatable text of the form)
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    // Text of a value; by default numbers with the process-wide decimal separator and dates in
    // the short date format (with the time when it is not midnight).
    std::function<QString(const QVariant&)> formato;
};

// A read-only grid model over an open query: Atualiza() takes the query's records as they stand
// (the query keeps its result and position, and may move, close or open again meanwhile); a value
// is converted when the grid asks for it. Column titles can be changed (translations) with
// setTitulo.
class TQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TQueryModel(db::Query& query, QList<Coluna> colunas, QObject* parent = nullptr);

    db::Query& query() const { return query_; }
    const QList<Coluna>& colunas() const { return colunas_; }
    void setTitulo(int coluna, const QString& titulo);

    // Reads the rows of the query again (empty when it is not open).
    void Atualiza();
    // The query got quantas records before row primeira (db::Query::InsereRegistros): the grid
    // inserts those rows and keeps the others (selection and scrolling included).
    void LinhasInseridas(int primeira, int quantas);
    QVariant valor(int linha, const QString& campo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString TextoPadrao(const QVariant& v);

private:
    db::Query& query_;
    QList<Coluna> colunas_;
    db::Records registros_;
    std::vector<int> indices_; // the field of each column in registros_ (-1: none)
};

// The field name as the server spells it, for a quoted identifier, guessed from the reported name
// when no open query can tell (db::Field::ServerName): an upper-case name goes back to lower case.
QString NomeNoServidor(const QString& campo);

// Sorts the grid's query by a field (ui::OrdenaSQL), reopens it and refreshes the model; the
// hourglass shows meanwhile and is restored also on error.
void OrdenaPorColuna(TQueryModel& model, const QString& campo);
// Clicking a column title of the grid sorts by that column.
void ConectaOrdenacao(QTableView* grid, TQueryModel* model);

} // namespace ui
