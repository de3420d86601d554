/*
 * Shows the production-order query as a grid. TModeloOrdens copies every record into memory; given
 * a group field, it also builds one top-level row per distinct value, with that value's records as
 * child rows. An index's internal id is 0 for a top-level row and g + 1 for a child of group g.
 * TCabecalhoBandas draws band captions in the upper half of the header, TRodapeGrade paints
 * quantity sums under their columns, and TDelegadoOrdens colours rows through a callback.
 * TGradeOrdens wires these together and turns view indexes into record numbers for its signals;
 * Atualiza must run again whenever the query changes, since the model reads only its own copy.
 */
#include "GradeOrdens.h"

#include "app/Exceptions.h"
#include "ui/QueryModel.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QVBoxLayout>

namespace weighing {

// ---- TModeloOrdens ----

TModeloOrdens::TModeloOrdens(QList<ColunaOrdem> colunas, QObject* parent)
    : QAbstractItemModel(parent), colunas_(std::move(colunas))
{
    // titulos_ stays as long as colunas_, so setTitulo and headerData can index it by column;
    // titles stay empty until set.
    for (int i = 0; i < colunas_.size(); ++i)
        titulos_ << QString();
}

int TModeloOrdens::coluna(const QString& campo) const
{
    for (int i = 0; i < colunas_.size(); ++i) {
        // The match ignores case and the first match wins; -1 when no column uses the field.
        if (colunas_.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TModeloOrdens::setTitulo(int coluna, const QString& titulo)
{
    if (coluna < 0 || coluna >= titulos_.size())
        return;
    titulos_[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    // Group headings include the group column's title (see data), so group rows 0..n-1 are
    // repainted too.
    if (!grupos_.empty())
        emit dataChanged(index(0, 0), index(int(grupos_.size()) - 1, 0));
}

void TModeloOrdens::Atualiza(db::Query& query, const QString& campoGrupo)
{
    // A full reset is used because the row count and the grouping can change completely.
    beginResetModel();
    linhas_.clear();
    nomes_.clear();
    grupos_.clear();
    posicao_.clear();
    grupo_ = campoGrupo;
    if (query.Active()) {
        nomes_ = query.FieldNames();
        // The query's position is saved and restored after the walk from First, so callers keep
        // their current record.
        const int atual = query.RecNo();
        query.First();
        while (!query.Eof()) {
            std::vector<QVariant> linha;
            linha.reserve(nomes_.size());
            for (int i = 0; i < query.FieldCount(); ++i)
                linha.push_back(query.Fields(i).AsVariant());
            linhas_.push_back(std::move(linha));
            query.Next();
        }
        query.setRecNo(atual);
    }
    if (!grupo_.isEmpty()) {
        for (int r = 0; r < int(linhas_.size()); ++r) {
            // Records are grouped by the text of their value, and groups are ordered by first
            // appearance. Example: values A, B, A give groups A (records 0 and 2) and B (record
            // 1), with posicao_ (0,0), (1,0), (0,1).
            const QString v = ui::TQueryModel::TextoPadrao(valor(r, grupo_));
            auto it = std::find_if(grupos_.begin(), grupos_.end(), [&](const Grupo& g) { return g.valor == v; });
            if (it == grupos_.end()) {
                grupos_.push_back({v, {}});
                it = grupos_.end() - 1;
            }
            posicao_.push_back({int(it - grupos_.begin()), int(it->registros.size())});
            it->registros.push_back(r);
        }
    }
    endResetModel();
}

void TModeloOrdens::AtualizaRegistro(db::Query& query)
{
    // RecNo - 1 is taken as the 0-based record number; a closed query or an out-of-range record
    // changes nothing.
    const int r = query.RecNo() - 1;
    if (!query.Active() || r < 0 || r >= int(linhas_.size()))
        return;
    // Only as many fields as the stored row holds are overwritten.
    for (int i = 0; i < query.FieldCount() && i < int(linhas_[r].size()); ++i)
        linhas_[r][i] = query.Fields(i).AsVariant();
    // indiceDe finds the record's place under its group, so the right row repaints.
    emit dataChanged(indiceDe(r, 0), indiceDe(r, columnCount() - 1));
}

QVariant TModeloOrdens::valor(int registro, const QString& campo) const
{
    if (registro < 0 || registro >= int(linhas_.size()))
        return {};
    // The field is looked up among the query's field names, ignoring case, not among the grid's
    // columns; an unknown field gives an invalid QVariant.
    for (int i = 0; i < nomes_.size(); ++i) {
        if (nomes_.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return linhas_[registro][i];
    }
    return {};
}

bool TModeloOrdens::ehGrupo(const QModelIndex& index) const
{
    // With grouping, every top-level index is a group row.
    return index.isValid() && !grupos_.empty() && !index.parent().isValid();
}

int TModeloOrdens::registroDe(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (grupos_.empty())
        return index.row();
    if (!index.parent().isValid())
        return -1;
    // The internal id holds group + 1; the bounds checks turn indexes left over from an earlier
    // reset into -1.
    const int g = int(index.internalId()) - 1;
    if (g < 0 || g >= int(grupos_.size()) || index.row() >= int(grupos_[g].registros.size()))
        return -1;
    return grupos_[g].registros[index.row()];
}

QModelIndex TModeloOrdens::indiceDe(int registro, int coluna) const
{
    if (registro < 0 || registro >= int(linhas_.size()))
        return {};
    if (grupos_.empty())
        return index(registro, coluna);
    // posicao_ is filled alongside grupos_, so it has an entry for every record whenever grupos_
    // is non-empty.
    const auto [g, linha] = posicao_[registro];
    return createIndex(linha, coluna, quintptr(g + 1));
}

QStringList TModeloOrdens::grupos() const
{
    QStringList l;
    for (const Grupo& g : grupos_)
        l << g.valor;
    return l;
}

double TModeloOrdens::Soma(const QString& campo) const
{
    double soma = 0;
    // The sum covers all records, hidden groups included; a value that does not convert adds 0.
    for (int r = 0; r < int(linhas_.size()); ++r)
        soma += valor(r, campo).toDouble();
    return soma;
}

QModelIndex TModeloOrdens::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (grupos_.empty()) {
        if (parent.isValid() || row >= int(linhas_.size()))
            return {};
        return createIndex(row, column, quintptr(0));
    }
    // Top-level rows are groups; only one level of children exists, so the next check refuses an
    // index whose parent already has a parent.
    if (!parent.isValid())
        return row < int(grupos_.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.parent().isValid() || parent.row() >= int(grupos_.size())
        || row >= int(grupos_[parent.row()].registros.size()))
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TModeloOrdens::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // A child's id names its group row, which always sits in column 0.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int TModeloOrdens::rowCount(const QModelIndex& parent) const
{
    if (grupos_.empty())
        return parent.isValid() ? 0 : int(linhas_.size());
    if (!parent.isValid())
        return int(grupos_.size());
    // Record rows and columns other than 0 have no children.
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= int(grupos_.size()))
        return 0;
    return int(grupos_[parent.row()].registros.size());
}

int TModeloOrdens::columnCount(const QModelIndex&) const { return int(colunas_.size()); }

QVariant TModeloOrdens::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= colunas_.size())
        return {};
    if (ehGrupo(index)) {
        // the heading spans the row from its first visible column, whichever that is (the "O. P."
        // column is hidden on exactly the lines that group)
        if (role == Qt::DisplayRole && index.row() < int(grupos_.size())) {
            // The heading uses the group column's title when that field is one of the columns,
            // otherwise the field name itself. Example: title "Mesa" and value "3" give "Mesa :
            // 3".
            const int c = coluna(grupo_);
            const QString titulo = c >= 0 ? titulos_.value(c) : grupo_;
            return QStringLiteral("%1 : %2").arg(titulo, grupos_[index.row()].valor);
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const ColunaOrdem& c = colunas_.at(index.column());
    // Alignment is answered before the record lookup, so every record cell gets its column's
    // alignment.
    if (role == Qt::TextAlignmentRole)
        return int(c.alinhamento);
    const int r = registroDe(index);
    if (r < 0)
        return {};
    const QVariant v = valor(r, c.campo);
    // EditRole gives the stored value unformatted; only DisplayRole is formatted, with
    // FormataQuantidade for quantity columns.
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole)
        return {};
    return c.quantidade ? FormataQuantidade(v) : ui::TQueryModel::TextoPadrao(v);
}

QVariant TModeloOrdens::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < colunas_.size()) {
        if (role == Qt::DisplayRole)
            return titulos_.at(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags TModeloOrdens::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- TCabecalhoBandas ----

TCabecalhoBandas::TCabecalhoBandas(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // Band spans are computed from section positions, so a resize or move must repaint the band
    // row.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
}

void TCabecalhoBandas::setBandas(const QStringList& titulos)
{
    bandas_ = titulos;
    viewport()->update();
}

QSize TCabecalhoBandas::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    const int linha = fontMetrics().height() + 8;
    // The height is doubled: the bands take the upper half and the column titles the lower half.
    s.setHeight(qMax(s.height(), linha) * 2);
    return s;
}

void TCabecalhoBandas::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QRect baixo = rect;
    // Titles are drawn only in the lower half; the upper half is left for paintEvent.
    baixo.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, baixo, logicalIndex);
}

void TCabecalhoBandas::paintEvent(QPaintEvent* event)
{
    // The sections are painted first, and the bands are then drawn over the empty upper half.
    QHeaderView::paintEvent(event);
    if (bandas_.isEmpty() || !bandaDaColuna)
        return;
    QPainter painter(viewport());
    const int altura = viewport()->height() / 2;
    for (int b = 0; b < bandas_.size(); ++b) {
        int esquerda = INT_MAX;
        int direita = INT_MIN;
        // A band spans from the leftmost to the rightmost visible section in it. Example: sections
        // at x 100 (width 80) and x 180 (width 60) give 100..240. When all of a band's columns are
        // hidden, esquerda stays INT_MAX and the band is skipped.
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i) || bandaDaColuna(i) != b)
                continue;
            const int x = sectionViewportPosition(i);
            esquerda = qMin(esquerda, x);
            direita = qMax(direita, x + sectionSize(i));
        }
        if (esquerda >= direita)
            continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(esquerda, 0, direita - esquerda, altura);
        opt.section = b;
        opt.text = bandas_.at(b);
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

// ---- TRodapeGrade ----

TRodapeGrade::TRodapeGrade(QTreeView* view, TModeloOrdens* modelo, QWidget* parent)
    : QWidget(parent), view_(view), modelo_(modelo)
{
    setObjectName(QStringLiteral("cxGrid1Rodape"));
    setAutoFillBackground(true);
}

QSize TRodapeGrade::sizeHint() const { return {100, fontMetrics().height() + 8}; }

QString TRodapeGrade::Texto(const QString& campo) const
{
    const int c = modelo_->coluna(campo);
    // No sum is shown for an unknown field, a non-quantity column or a hidden column.
    if (c < 0 || !modelo_->colunas().at(c).quantidade || view_->isColumnHidden(c))
        return {};
    return FormataSoma(modelo_->Soma(campo));
}

void TRodapeGrade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QHeaderView* h = view_->header();
    // The footer sits below the view rather than inside it, so this offset between the view's
    // viewport and the footer lines the sums up under their sections; sectionViewportPosition
    // already includes horizontal scrolling.
    const int deslocamento = view_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const QString texto = Texto(modelo_->colunas().at(c).campo);
        if (texto.isEmpty())
            continue;
        const QRect r(deslocamento + h->sectionViewportPosition(c), 1, h->sectionSize(c), height() - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, texto);
    }
}

// ---- TDelegadoOrdens ----

TDelegadoOrdens::TDelegadoOrdens(QTreeView* view, TModeloOrdens* modelo)
    : QStyledItemDelegate(view), view_(view), modelo_(modelo)
{
}

void TDelegadoOrdens::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int registro = modelo_->registroDe(index);
    // Group rows, and grids without a colour rule, use the default painting.
    if (registro < 0 || !cores) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QModelIndex atual = view_->currentIndex();
    // Focus is compared by record, so every cell of the current record is painted as focused, not
    // just the current cell.
    const bool focada = atual.isValid() && modelo_->registroDe(atual) == registro;
    const CorCelula cor = cores(registro, focada);
    QStyleOptionViewItem opt = option;
    // Selection and focus states are removed so the highlight does not paint over the rule's
    // colours; the background is filled before the text.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (cor.fundo)
        painter->fillRect(opt.rect, *cor.fundo);
    if (cor.texto) {
        opt.palette.setColor(QPalette::Text, *cor.texto);
        opt.palette.setColor(QPalette::HighlightedText, *cor.texto);
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

// ---- TGradeOrdens ----

TGradeOrdens::TGradeOrdens(QList<ColunaOrdem> colunas, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    modelo = new TModeloOrdens(std::move(colunas), this);
    view = new QTreeView(this);
    view->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    cabecalho = new TCabecalhoBandas(view);
    cabecalho->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1Bandas"));
    view->setHeader(cabecalho);
    view->setModel(modelo);
    // Maps a logical column to its band; -1 for a column outside the model.
    cabecalho->bandaDaColuna = [this](int c) { return c >= 0 && c < modelo->colunas().size() ? modelo->colunas().at(c).banda : -1; };
    cabecalho->setSectionResizeMode(QHeaderView::Interactive);
    cabecalho->setStretchLastSection(false);
    // The tree decoration is turned on by Atualiza only when rows are grouped.
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setItemsExpandable(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->setAlternatingRowColors(true);
    // Double clicks do not fold groups, so a double click only reaches registroDuploClique.
    view->setExpandsOnDoubleClick(false);
    // the style sheet "Default2" (Verdana on white and light rows, the focused row white on dark
    // blue), at a size read from 1 to 2 metres at the line (the suite's 8 pt is not)
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSize(kPontosFonte);
    view->setFont(fonte);
    // titles a little smaller than the rows, so that a column's title fits its figures' width
    QFont titulos = fonte;
    // With kPontosFonte at 12, titles are 10 pt.
    titulos.setPointSize(kPontosFonte - 2);
    cabecalho->setFont(titulos);
    QPalette p = view->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(242, 242, 242));
    // The highlight is set for both the active and the inactive palette, so the focused row keeps
    // its colour when the window loses focus.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, kAzulFoco);
        p.setColor(grupo, QPalette::HighlightedText, Qt::white);
    }
    view->setPalette(p);
    delegado = new TDelegadoOrdens(view, modelo);
    view->setItemDelegate(delegado);

    rodape = new TRodapeGrade(view, modelo, this);
    rodape->setFont(fonte);
    layout->addWidget(view, 1);
    layout->addWidget(rodape);

    // The footer depends on column geometry, scrolling and values, so any of these changes
    // repaints it.
    auto redesenha = [this] { rodape->update(); };
    connect(cabecalho, &QHeaderView::sectionResized, rodape, redesenha);
    connect(cabecalho, &QHeaderView::sectionMoved, rodape, redesenha);
    connect(cabecalho, &QHeaderView::geometriesChanged, rodape, redesenha);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, rodape, redesenha);
    connect(modelo, &QAbstractItemModel::modelReset, rodape, redesenha);
    connect(modelo, &QAbstractItemModel::dataChanged, rodape, redesenha);

    // The whole viewport is repainted because the delegate colours every cell of the focused
    // record; a group row reports -1.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            korva::app::Slot(this, [this](const QModelIndex& atual, const QModelIndex&) {
                view->viewport()->update();
                emit registroFocado(modelo->registroDe(atual));
            }));
    // A double click on a group row emits nothing.
    connect(view, &QTreeView::doubleClicked, this, korva::app::Slot(this, [this](const QModelIndex& i) {
                const int r = modelo->registroDe(i);
                if (r >= 0)
                    emit registroDuploClique(r);
            }));
}

void TGradeOrdens::Atualiza(db::Query& query, const QString& campoGrupo)
{
    // The query's current record, 0-based, is saved before the rebuild; -1 when the query is
    // closed or empty.
    const int atual = query.Active() && !query.IsEmpty() ? query.RecNo() - 1 : -1;
    {
        // Selection signals are silenced during the reset so no record is reported for a passing
        // index; focaRegistro sets the focus after the blocker ends.
        const QSignalBlocker bloqueio(view->selectionModel());
        modelo->Atualiza(query, campoGrupo);
        view->setRootIsDecorated(!campoGrupo.isEmpty());
        if (!campoGrupo.isEmpty()) {
            // Each group row spans all columns from the first, so its heading is not cut off;
            // expandAll opens every group.
            for (int g = 0; g < modelo->rowCount(); ++g)
                view->setFirstColumnSpanned(g, QModelIndex(), true);
            view->expandAll();
        }
    }
    focaRegistro(atual);
    rodape->update();
}

int TGradeOrdens::LarguraColuna(int larguraEm8pt) const
{
    QFont base(QStringLiteral("Verdana"));
    base.setPointSize(8);
    const QString amostra = QStringLiteral("0000000000 Abcdefghij");
    // The scale is how much wider a sample text is in the grid font than in Verdana 8 pt. Example:
    // 225 px against 150 px gives 1.5, so a width of 80 becomes 120.
    const double escala = double(view->fontMetrics().horizontalAdvance(amostra)) / QFontMetrics(base).horizontalAdvance(amostra);
    return int(larguraEm8pt * escala + 0.5);
}

void TGradeOrdens::setColunaVisivel(const QString& campo, bool visivel)
{
    const int c = modelo->coluna(campo);
    if (c >= 0)
        view->setColumnHidden(c, !visivel);
    // Hiding a column changes band spans and footer sums, so both are repainted.
    cabecalho->viewport()->update();
    rodape->update();
}

bool TGradeOrdens::colunaVisivel(const QString& campo) const
{
    const int c = modelo->coluna(campo);
    return c >= 0 && !view->isColumnHidden(c);
}

void TGradeOrdens::setTitulo(const QString& campo, const QString& titulo)
{
    // An unknown field gives -1, which the model's setTitulo ignores.
    modelo->setTitulo(modelo->coluna(campo), titulo);
}

int TGradeOrdens::registroAtual() const { return modelo->registroDe(view->currentIndex()); }

void TGradeOrdens::focaRegistro(int registro)
{
    const QModelIndex i = modelo->indiceDe(registro, 0);
    // A record with no row, such as -1, clears both the selection and the current index.
    if (!i.isValid()) {
        view->selectionModel()->clearSelection();
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // The record's whole row is selected and scrolled into view.
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
}

} // namespace weighing
