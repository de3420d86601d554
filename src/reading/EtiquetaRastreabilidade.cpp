/*
 * Reads the traceability labels of the deboning weighing. A code's side is rewritten between its
 * digit and letter spellings. The record, side and piece cut from a code find the quartered box,
 * or a plain box of that number. The slaughter record and its pieces already read are looked up,
 * for a composed product through its other pieces too. ListaEtiquetasLidas holds the labels read
 * for one hook rack, numbers them in read order and compares them by normalized code; its count
 * against qtd_registros says whether the reading may be closed.
 */
#include "EtiquetaRastreabilidade.h"

#include "CodigoEtiqueta.h"

#include "recording/Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

namespace reading {

const QString kMsgEtiquetaInvalidaQuarteio = QStringLiteral("Etiqueta Inválida!");
const QString kMsgRastreabilidadeInvalida = QStringLiteral("Etiqueta inválida!");
const QString kMsgRastreabilidadeSoLeitorBalanca = QStringLiteral(
    "Operação não permitida!\rPara ler etiqueta da Rastreabilidade é necessário informar a forma entrada \"Leitor e Balança\"!");
const QString kMsgRastreabilidade16Posicoes = QStringLiteral("Código de Barras Inválido!\rCodBar deve ter 16 posições!");
const QString kMsgEtiquetaJaFoiLida = QStringLiteral("A Etiqueta já foi lida!");
const QString kMsgEtiquetaJaLida = QStringLiteral("Etiqueta já Lida!");
const QString kMsgSemPesagemCarcaca = QStringLiteral("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!");
const QString kMsgSemQuarteio = QStringLiteral("Operação não permitida!\rNão foi gerado Quarteio para esta Etiqueta!");

// The refusal when the rack's count is reached, e.g. quantidade 3 gives "Já foram lidas todas as 3
// etiquetas…", asking to weigh or raise the rack's pieces.
QString MsgTodasEtiquetasLidas(int quantidade)
{
    return QStringLiteral("Já foram lidas todas as ") + QString::number(quantidade)
           + QStringLiteral(" etiquetas informadas na Gancheira!\r\nPese o Produto ou aumente a quantidade de Peças da Gancheira.");
}

// Both slaughter dates are shown day/month/year only, so the times of the record and of the order
// never appear in the message.
QString MsgDataAbateDiferente(const QDateTime& registro, const QDateTime& ordem)
{
    const auto data = [](const QDateTime& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    return QStringLiteral("Operação não permitida!\rEsta etiqueta pertence ao abate de \"") + data(registro)
           + QStringLiteral("\", diferente da data de abate informada no lote \"") + data(ordem) + QStringLiteral("\"!");
}

namespace {

// The quartered box of a piece, or a box of that number made without quartering.
const db::Sql Q_BuscaProdutoQuarteio{"reading.Q_BuscaProdutoQuarteio", {
    "SELECT pr.codigo_produto, q.id_lote_entrada",
    "  FROM korva_mat.almoxarifado a, korva_pcp.lote_entrada l, korva_pcp.quarteio q, korva_ven.produto pr",
    " WHERE q.data_estorno IS NULL",
    "   AND a.codigo_almoxarifado = l.codigo_almoxarifado",
    "   AND l.id_lote_entrada = q.id_lote_entrada",
    "   AND pr.sequencial_produto = q.sequencial_produto",
    "   AND a.codigo_empresa = :codigo_empresa",
    "   AND q.banda = :banda",
    "   AND q.id_registro_abate = :id_registro_abate",
    "   AND q.tipo_peca = :tipo_peca",
    "   AND l.cancelado = 0",
    "   AND l.expedido = 0",
    "UNION ALL",
    "SELECT pr.codigo_produto, l.id_lote_entrada",
    "  FROM korva_mat.almoxarifado a, korva_pcp.lote_entrada l, korva_ven.produto pr",
    " WHERE a.codigo_almoxarifado = l.codigo_almoxarifado",
    "   AND pr.sequencial_produto = l.sequencial_produto",
    "   AND a.codigo_empresa = :codigo_empresa",
    "   AND l.numero_caixa = :numero_caixa",
    "   AND NOT EXISTS (SELECT 1 FROM korva_pcp.quarteio x WHERE x.id_lote_entrada = l.id_lote_entrada)",
    "   AND l.cancelado = 0",
    "   AND l.expedido = 0"}};

// A piece of a record already read (campo: side letter and piece digit).
const db::Sql Q_VerificaRegistroAbate{"reading.Q_VerificaRegistroAbate", {
    "SELECT /*PRG#7794*/ 1",
    "  FROM korva_pec.registro_abate r",
    " WHERE r.id_registro_abate = :id_registro_abate",
    "   AND ((:campo = 'A1' AND r.a1 = 1) OR (:campo = 'A2' AND r.a2 = 1) OR (:campo = 'A3' AND r.a3 = 1)",
    "     OR (:campo = 'B1' AND r.b1 = 1) OR (:campo = 'B2' AND r.b2 = 1) OR (:campo = 'B3' AND r.b3 = 1))"}};

// The traceability references of the other pieces a product is made of.
const db::Sql Q_VerificaComposicao{"reading.Q_VerificaComposicao", {
    "SELECT /*PRG#7794*/ prf.sequencial_produto, f.referencia_rastreabilidade",
    "  FROM korva_pcp.familia_materia_prima fmp, korva_pcp.familia f, korva_mat.material m, korva_ven.produto prf,",
    "       korva_ven.composicao_rastreabilidade cr, korva_ven.produto prp",
    " WHERE fmp.id_familia = f.id_familia",
    "   AND m.codigo_material = fmp.codigo_material",
    "   AND prf.codigo_material = m.codigo_material",
    "   AND cr.sequencial_produto_filho = prf.sequencial_produto",
    "   AND prp.sequencial_produto = cr.sequencial_produto",
    "   AND prp.codigo_produto = :codigo_produto",
    "   AND f.referencia_rastreabilidade <> :referencia"}};

// The label already weighed in the order (either spelling of its side).
const db::Sql Q_EtiquetaPesadaNaOrdem{"reading.EtiquetaPesadaNaOrdem", {
    "SELECT p.id_pesagem_desossa",
    "  FROM korva_pec.pesagem_desossa p",
    " WHERE p.etiqueta_rastreabilidade IN (:etiqueta, :etiqueta_letra)",
    "   AND p.id_ordem_producao = :id_ordem_producao"}};

// The slaughter record of a label.
const db::Sql Q_RegistroEtiqueta{"reading.RegistroDaEtiqueta", {
    "SELECT /*PRG#7794*/ r.id_carcaca_pesagem, r.id_endereco_almoxarifado, r.data_abate, r.id_especie,",
    "       r.id_tipificacao, r.id_qualidade, COALESCE(r.resultado_classificacao, 'AA') resultado_classificacao,",
    "       COALESCE(i.meses_inicio, 0) idade_minima, COALESCE(i.meses_fim, 0) idade_maxima",
    "  FROM korva_pec.registro_abate r",
    "  LEFT JOIN korva_pec.idade i ON r.id_idade = i.id_idade",
    " WHERE r.id_registro_abate = :id_registro_abate"}};

// A field of the open row turned into a number by db::numberOf, for the id and age columns read
// below.
double numero(db::Query& q, const char* nome)
{
    return db::numberOf(q.FieldByName(QLatin1String(nome)).AsVariant());
}

} // namespace

// Only a 15th character (index 14) of A or B is rewritten, A to 1 and B to 2, and just one
// character after it is kept. So a letter code of 16 or more characters comes out 16 long, e.g.
// side "A" and piece "3" end as "13". Codes shorter than 15, or with any other side character,
// come back only trimmed.
QString NormalizaRastreabilidade(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.size() < 15)
        return c;
    const QChar lado = c.at(14);
    if (lado != u'A' && lado != u'B')
        return c;
    return c.left(14) + (lado == u'A' ? u'1' : u'2') + c.mid(15, 1);
}

// The inverse spelling: after normalizing, a code starting with R whose side is 1 or 2 gets A or B
// back, e.g. "…23" becomes "…B3". Any other code returns in its normalized form.
// EtiquetaPesadaNaOrdem binds both forms.
QString RastreabilidadeComLetra(const QString& codigo)
{
    const QString c = NormalizaRastreabilidade(codigo);
    if (c.size() < 15 || !c.startsWith(u'R') || (c.at(14) != u'1' && c.at(14) != u'2'))
        return c;
    return c.left(14) + (c.at(14) == u'1' ? u'A' : u'B') + c.mid(15);
}

// Side from index 14 and piece from index 15 of the trimmed code fill the quartering branch of the
// query. The whole trimmed code fills the box branch, which only sees boxes with no quartering at
// all. The first row of the UNION ALL is used; with no ORDER BY, which branch comes first is not
// fixed.
std::optional<ProdutoQuarteio> BuscaProdutoQuarteio(db::Database& db, const QString& codigo, double codigoEmpresa)
{
    const QString c = codigo.trimmed();
    const std::optional<double> registro = RegistroAbateDoCodigo(c);
    const QChar lado = c.size() >= 15 ? c.at(14) : QChar();
    const QChar peca = c.size() >= 16 ? c.at(15) : QChar();
    db::Query q(db);
    q.setSQL(Q_BuscaProdutoQuarteio);
    q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa);
    // a piece that is no number names no quartered piece (the box branch may still find the number)
    const auto numeroOuNulo = [&q](const char* nome, std::optional<double> v) {
        if (v)
            q.ParamByName(QLatin1String(nome)).setFloat(*v);
        else
            q.ParamByName(QLatin1String(nome)).setNull(db::ParamType::Float);
    };
    // A and 1 give band 1, B and 2 give band 2. Any other side binds null, and a null compared
    // with = matches no row, so only the box branch can answer.
    numeroOuNulo("banda", lado == u'A' || lado == u'1' ? std::optional<double>(1)
                          : lado == u'B' || lado == u'2' ? std::optional<double>(2)
                                                        : std::nullopt);
    numeroOuNulo("id_registro_abate", registro);
    // isDigit also accepts non-ASCII digits, which all lie above '9', so only '0'–'9' become a
    // piece number, e.g. '4' gives 4; anything else binds null.
    numeroOuNulo("tipo_peca", peca.isDigit() && peca <= u'9' ? std::optional<double>(peca.unicode() - u'0') : std::nullopt);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(c);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return ProdutoQuarteio{q.FieldByName(QStringLiteral("codigo_produto")).AsString(), numero(q, "id_lote_entrada")};
}

// The box of a quartered piece through recording::Q_RegistroQuarteio, keyed by record, piece, band
// and the trimmed code. It gives the CodBarra of the first row, or none when the query returns
// nothing.
std::optional<QString> CaixaDoQuarteio(db::Database& db, double idRegistroAbate, int tipoPeca, double banda,
                                       const QString& codigo)
{
    db::Query q(db);
    q.setSQL(recording::Q_RegistroQuarteio);
    q.ParamByName(QStringLiteral("ID_REGISTRO_ABATE")).setFloat(idRegistroAbate);
    q.ParamByName(QStringLiteral("TIPO_PECA")).setInteger(tipoPeca);
    q.ParamByName(QStringLiteral("BANDA")).setFloat(banda);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(codigo.trimmed());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return q.FieldByName(QStringLiteral("CodBarra")).AsString();
}

// The record field is the side letter plus the piece number, e.g. "B" and 2 give "B2".
// Q_VerificaRegistroAbate recognizes only A1–A3 and B1–B3, so any other pair is never taken as
// read. ladoLetra must therefore be the letter, not 1 or 2.
bool PecaJaLida(db::Database& db, double idRegistroAbate, const QString& ladoLetra, int tipoPeca,
                const QString& codigoProduto)
{
    const auto lida = [&](const QString& campo) {
        db::Query q(db);
        q.setSQL(Q_VerificaRegistroAbate);
        q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(idRegistroAbate);
        q.ParamByName(QStringLiteral("campo")).setString(campo);
        q.Open();
        return !q.IsEmpty();
    };
    if (lida(ladoLetra + QString::number(tipoPeca)))
        return true;
    // When the piece itself is unread, each other piece the product is made of is tried on the
    // same side. E.g. reading A2 of a product composed of references 1 and 3 also checks A1 and
    // A3, and either one read refuses this one.
    db::Query c(db);
    c.setSQL(Q_VerificaComposicao);
    db::bindTypedNumber(c.ParamByName(QStringLiteral("codigo_produto")), codigoProduto.trimmed());
    c.ParamByName(QStringLiteral("referencia")).setInteger(tipoPeca);
    c.Open();
    for (c.First(); !c.Eof(); c.Next()) {
        const QVariant referencia = c.FieldByName(QStringLiteral("referencia_rastreabilidade")).AsVariant();
        // A null reference has no piece to check and is passed over; the others are cut to whole
        // numbers before they form the field name.
        if (!referencia.isNull() && lida(ladoLetra + QString::number(qint64(db::numberOf(referencia)))))
            return true;
    }
    return false;
}

// A weighing may have stored the label with either side spelling, so both are bound and a match on
// either counts as weighed in this order.
bool EtiquetaPesadaNaOrdem(db::Database& db, const QString& codigo, double idOrdemProducao)
{
    db::Query q(db);
    q.setSQL(Q_EtiquetaPesadaNaOrdem);
    q.ParamByName(QStringLiteral("etiqueta")).setString(NormalizaRastreabilidade(codigo));
    q.ParamByName(QStringLiteral("etiqueta_letra")).setString(RastreabilidadeComLetra(codigo));
    q.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(idOrdemProducao);
    q.Open();
    return !q.IsEmpty();
}

// The age bounds come back 0 when the record has no age row, through the query's COALESCE.
// Species, typing and quality stay QVariant so a null lookup stays null for the screen.
std::optional<RegistroEtiqueta> LeRegistroEtiqueta(db::Database& db, double idRegistroAbate)
{
    db::Query q(db);
    q.setSQL(Q_RegistroEtiqueta);
    q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(idRegistroAbate);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    RegistroEtiqueta r;
    r.id_carcaca_pesagem = numero(q, "id_carcaca_pesagem");
    r.id_endereco_almoxarifado = numero(q, "id_endereco_almoxarifado");
    r.data_abate = q.FieldByName(QStringLiteral("data_abate")).AsDateTime();
    r.id_especie = q.FieldByName(QStringLiteral("id_especie")).AsVariant();
    r.id_tipificacao = q.FieldByName(QStringLiteral("id_tipificacao")).AsVariant();
    r.id_qualidade = q.FieldByName(QStringLiteral("id_qualidade")).AsVariant();
    r.idade_minima = numero(q, "idade_minima");
    r.idade_maxima = numero(q, "idade_maxima");
    return r;
}

// Both sides are normalized, so "…A3" and "…13" count as the same label. The search is a linear
// scan of the labels read.
bool ListaEtiquetasLidas::contem(const QString& codigo) const
{
    const QString c = NormalizaRastreabilidade(codigo);
    for (const EtiquetaLida& e : etiquetas)
        if (NormalizaRastreabilidade(e.etiqueta.codbar_etiqueta) == c)
            return true;
    return false;
}

// The id is the count before the push plus one, so ids run 1, 2, 3 in read order. No duplicate
// check is made here; the returned reference is the element just stored.
EtiquetaLida& ListaEtiquetasLidas::acrescenta(const QString& codigo)
{
    EtiquetaLida e;
    e.etiqueta.id_etiqueta = lidas() + 1;
    e.etiqueta.codbar_etiqueta = codigo;
    etiquetas.push_back(e);
    return etiquetas.back();
}

// No refusal once the count read reaches qtd_registros. E.g. 2 read of 3 gives "Foram lidas 2
// etiquetas. Porém foi informado 3 peças…", asking to cancel or finish reading.
std::optional<QString> ListaEtiquetasLidas::RecusaOk() const
{
    if (lidas() >= qtd_registros)
        return std::nullopt;
    return QStringLiteral("Foram lidas ") + QString::number(lidas()) + QStringLiteral(" etiquetas. Porém foi informado ")
           + QString::number(qtd_registros)
           + QStringLiteral(" peças na gancheira!\r\nCancele a operação ou complete a leitura!");
}

// The stored rack label of each reading, in read order, for the recording side.
std::vector<recording::EtiquetaGancheira> ListaEtiquetasLidas::etiquetasGancheira() const
{
    std::vector<recording::EtiquetaGancheira> r;
    r.reserve(etiquetas.size());
    for (const EtiquetaLida& e : etiquetas)
        r.push_back(e.etiqueta);
    return r;
}

} // namespace reading
