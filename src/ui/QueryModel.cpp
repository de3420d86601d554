/*
 * TQueryModel copies the query's records into registros_ on Atualiza and maps each column to a
 * field index in indices_. Cells are turned into text only when a view asks: through the column's
 * formato, or through TextoPadrao. The sort helpers take a column's field, rewrite the query's SQL
 * through OrdenaSQL, close and reopen the query, and refresh the model.
 */
#include "QueryModel.h"
#include "SqlOrder.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QTableView>

namespace ui {

// query_ is a reference, so the query must outlive the model.
TQueryModel::TQueryModel(db::Query& query, QList<Coluna> colunas, QObject* parent)
    : QAbstractTableModel(parent), query_(query), colunas_(std::move(colunas))
{
}

void TQueryModel::setTitulo(int coluna, const QString& titulo)
{
    if (coluna < 0 || coluna >= colunas_.size())
        return;
    colunas_[coluna].titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void TQueryModel::Atualiza()
{
    // A full reset drops the views' selection; indices_ is rebuilt because the reopened query may
    // have its fields in a different order.
    beginResetModel();
    registros_ = query_.records();
    indices_.clear();
    for (const Coluna& c : colunas_)
        indices_.push_back(registros_.column(c.campo));
    endResetModel();
}

void TQueryModel::LinhasInseridas(int primeira, int quantas)
{
    if (quantas <= 0)
        return;
    // For primeira 5 and quantas 3, rows 5 to 7 are announced. The records are read again between
    // begin and end, so the row count changes inside the notification, and indices_ is kept as it
    // is.
    beginInsertRows(QModelIndex(), primeira, primeira + quantas - 1);
    registros_ = query_.records();
    endInsertRows();
}

QVariant TQueryModel::valor(int linha, const QString& campo) const
{
    // valor looks the field up by name, so it also reads fields that no column shows.
    return registros_.value(linha, registros_.column(campo));
}

int TQueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : registros_.rows(); }
int TQueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(colunas_.size()); }

QString TQueryModel::TextoPadrao(const QVariant& v)
{
    // Null or invalid values show as empty text.
    if (v.isNull() || !v.isValid())
        return {};
    using korva::app::FormatSettings;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Doubles use up to 15 significant digits with no trailing zeros, so 1234.5 shows as
        // "1234,5" with ',' as separator.
        QString t = QString::number(v.toDouble(), 'g', 15);
        t.replace(u'.', FormatSettings::DecimalSeparator());
        return t;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QString data = dt.date().toString(FormatSettings::ShortDateFormat());
        // A date-time at exactly midnight shows only the date.
        return dt.time() == QTime(0, 0) ? data : data + dt.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(FormatSettings::ShortDateFormat());
    default:
        return v.toString();
    }
}

QVariant TQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= registros_.rows() || index.column() >= colunas_.size())
        return {};
    const Coluna& c = colunas_.at(index.column());
    // Alignment is answered for every cell before the role filter.
    if (role == Qt::TextAlignmentRole)
        return int(c.alinhamento);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = registros_.value(index.row(), indices_[index.column()]);
    // EditRole gives the raw value, and DisplayRole gives the converted text.
    if (role == Qt::EditRole)
        return v;
    return c.formato ? c.formato(v) : TextoPadrao(v);
}

QVariant TQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colunas_.size())
        return colunas_.at(section).titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString NomeNoServidor(const QString& campo)
{
    // "CODIGO_EMPRESA" becomes "codigo_empresa"; a mixed-case name such as "CodEmp" is kept as
    // given.
    return campo == campo.toUpper() ? campo.toLower() : campo;
}

void OrdenaPorColuna(TQueryModel& model, const QString& campo)
{
    // The RAII guard restores the cursor on return and also when an exception leaves the function.
    struct Ampulheta {
        Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    } ampulheta;
    db::Query& q = model.query();
    // the server's own spelling of the open query's column; a guess from the reported name only
    // when the query is closed
    const db::Field* f = q.Active() ? q.FindField(campo) : nullptr;
    OrdenaSQL(q.SQL(), f ? f->ServerName() : NomeNoServidor(campo));
    q.Close();
    q.Open();
    model.Atualiza();
}

void ConectaOrdenacao(QTableView* grid, TQueryModel* model)
{
    grid->horizontalHeader()->setSectionsClickable(true);
    // The grid is the connection's context, so the connection ends with it; the captured model
    // pointer must stay valid as long as the grid does. Clicks on sections beyond the columns are
    // ignored.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                     korva::app::Slot(grid, [model](int secao) {
                         if (secao >= 0 && secao < model->colunas().size())
                             OrdenaPorColuna(*model, model->colunas().at(secao).campo);
                     }));
}

} // namespace ui
