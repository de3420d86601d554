/*
 * Checks a carcass read from a label against the rules of the destinations of the order's sales
 * orders, using the database handle it is given. It reads the combined rules once and may re-read
 * the box. It returns early for reprocessing, non-production movements and boxes not made by
 * quartering. It then finds the slaughter record and the carcass, and runs its checks in a fixed
 * order: disqualified lot, allowed origins and Chile classification, slaughter date, pH and
 * maturation, disqualification reasons, age range. The first failed check returns the result with
 * aceita false and a Recusa; the same object carries the ids and data found so far.
 */
#include "DestinoCarcaca.h"

#include "Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"

namespace recording {

// The carcass: by its carcass weighing, or by the quartering that made the box; with its origin
// (the box's, else the side's final origin, else the slaughter lot's, else the reception's).
const db::Sql Q_RegistroAbate{"recording.Q_RegistroAbate", {
    "SELECT /*PRG #5107*/ V.*, to_char(V.sequencia_abate, '0000') Lote_Etiqueta,",
    "       CASE WHEN V.id_dia IS NULL THEN V.numero_brinco ELSE D.numero_dia END dia,",
    "       COALESCE(I.meses_inicio,0) idade_minima, COALESCE(I.meses_fim,0) idade_maxima",
    "  FROM (SELECT r.*, l.numero_lote, l.sequencia,",
    "               COALESCE((SELECT le.procedencia FROM korva_pcp.lote_entrada le",
    "                          WHERE le.id_lote_entrada = :id_lote_entrada),",
    "                        CASE WHEN COALESCE(:banda::text, 'A') = 'B' THEN r.procedencia_final_b",
    "                             ELSE r.procedencia_final END,",
    "                        l.id_destino_abate) id_destino_procedencia",
    "          FROM korva_pec.registro_abate r",
    "          LEFT JOIN korva_pec.lote_abate l ON r.id_lote_abate = l.id_lote_abate",
    "         WHERE r.id_carcaca_pesagem = :id_carcaca_pesagem",
    "        UNION ALL",
    "        SELECT r.*, l.numero_lote, l.sequencia,",
    "               COALESCE(le.procedencia,",
    "                        CASE WHEN COALESCE(:banda, 'A') = 'B' THEN r.procedencia_final_b",
    "                             ELSE r.procedencia_final END,",
    "                        l.id_destino_abate,",
    "                        (SELECT MAX(rp.id_destino_abate)",
    "                           FROM korva_ven.recepcao_produto rp,",
    "                                korva_pcp.recepcao_item_rastreado ri,",
    "                                korva_ven.item_recepcao_produto ir,",
    "                                korva_pcp.lote_entrada le2",
    "                          WHERE ir.id_recepcao_produto = rp.id_recepcao_produto",
    "                            AND ir.id_recepcao_item_rastreado = ri.id_recepcao_item_rastreado",
    "                            AND le2.id_item_recepcao_produto = ir.id_item_recepcao_produto",
    "                            AND r.id_registro_abate = q.id_registro_abate",
    "                            AND le2.id_lote_entrada = :id_lote_entrada",
    "                            AND rp.id_destino_abate IS NOT NULL)) id_destino_procedencia",
    "          FROM korva_pec.registro_abate r",
    "          LEFT JOIN korva_pcp.quarteio q ON r.id_registro_abate = q.id_registro_abate",
    "          LEFT JOIN korva_pec.lote_abate l ON r.id_lote_abate = l.id_lote_abate",
    "          LEFT JOIN korva_pcp.lote_entrada le ON le.id_lote_entrada = q.id_lote_entrada",
    "         WHERE q.id_lote_entrada = :id_lote_entrada) V",
    "  LEFT JOIN korva_pec.idade I ON V.id_idade = I.id_idade",
    "  LEFT JOIN korva_pec.dia D ON V.id_dia = D.id_dia"}};

namespace {

// The carcass's slaughter record through the box, when the label did not give it.
const db::Sql Q_RegistroPelaCaixa{"recording.RegistroAbatePelaCaixa", {
    "SELECT q.id_registro_abate                     ",
    "      ,r.id_carcaca_pesagem                    ",
    "  FROM korva_pcp.lote_entrada l,               ",
    "       korva_pcp.quarteio q,                   ",
    "       korva_pec.registro_abate r              ",
    " WHERE q.id_lote_entrada = l.id_lote_entrada   ",
    "   and q.id_registro_abate = r.id_registro_abate",
    "   AND l.numero_caixa = :numero_caixa          "}};

// Gives one row with the database function's text for the lot and order. A non-empty text is shown
// as the destinations the lot is disqualified for; a NULL lot is passed when there is no carcass.
const db::Sql Q_LoteDesclassificado{"recording.LoteDesclassificado", {
    "SELECT korva_pec.desclassifica_destino_abate(:ID_LOTE_ABATE,:ID_ORDEM_PRODUCAO) DESCLASSIFICA_LOTE FROM DUAL"}};

// The origins of the carcass against the destinations of the order (the domestic market too when
// an item of the order has no sales order).
const db::Sql Q_Procedencias{"recording.Procedencias", {
    "select /*PRG #5107*/ d_p.sigla sigla_procedencia,                                        ",
    "       d_d.sigla sigla_destino,                                                          ",
    "       dp.permitir,                                                                      ",
    "       d_d.descricao descricao_destino,                                                  ",
    "       d_p.descricao descricao_procedencia,                                              ",
    "       dp.exige_classificacao_chile,                                                     ",
    "       dp.ID_DESTINO_PROCEDENCIA,                                                        ",
    "       d_d.id_destino_abate                                                              ",
    "  from korva_pec.destino_abate d_p,                                                      ",
    "       korva_pec.destino_abate d_d,                                                      ",
    "       korva_pec.destino_abate_procedencia dp                                            ",
    " where dp.id_destino_procedencia = d_p.id_destino_abate                                  ",
    "   and dp.id_destino_abate = d_d.id_destino_abate                                        ",
    "   and dp.id_destino_procedencia = :id_destino_procedencia                               ",
    "   and dp.id_destino_abate in (select OV.id_destino_abate                                ",
    "                                 from korva_pcp.ordem_producao O,                        ",
    "                                      korva_pcp.item_tabela_pcp I,                       ",
    "                                      korva_ven.ordem_venda OV                           ",
    "                                where O.id_tabela_pcp = I.id_tabela_pcp                  ",
    "                                  and I.id_ordem_venda = OV.id_ordem_venda               ",
    "                                  and O.id_ordem_producao = :id_ordem_producao           ",
    "                               union all                                                 ",
    "                               select d.id_destino_abate                                 ",
    "                                 from korva_pec.destino_abate d                          ",
    "                                where d.mercado_interno = 1                               ",
    "                                  and d.tipo_destino = 'D'                                ",
    "                                  and exists (select 1                                   ",
    "                                                from korva_pcp.ordem_producao O,          ",
    "                                                     korva_pcp.item_tabela_pcp I         ",
    "                                               where O.id_tabela_pcp = I.id_tabela_pcp    ",
    "                                                 and O.id_ordem_producao = :id_ordem_producao",
    "                                                 and I.id_ordem_venda is null))          "}};

// The Chile classifications an origin allows for a destination (a list separated by ";"; empty
// items are no classification).
const db::Sql Q_ClassificacaoChile{"recording.Q_ClassificacaoChile", {
    "SELECT DISTINCT X.CLASSIFICACAO",
    "  FROM KORVA_PEC.DESTINO_ABATE_PROCEDENCIA DP",
    " CROSS JOIN LATERAL regexp_split_to_table(DP.CLASSIFICACOES_PERMITIDAS, ';') AS X(CLASSIFICACAO)",
    " WHERE DP.ID_DESTINO_PROCEDENCIA = :ID_DESTINO_PROCEDENCIA",
    "   AND DP.ID_DESTINO_ABATE = :ID_DESTINO_ABATE",
    "   AND DP.CLASSIFICACOES_PERMITIDAS IS NOT NULL",
    "   AND X.CLASSIFICACAO <> ''",
    "   AND :CLASSIFICACAO::text IN (X.CLASSIFICACAO)"}};

// pH and chilling-room history of the carcass; carcasses received from other plants bring theirs
// with the reception.
const db::Sql Q_VerificaPH{"recording.Q_VerificaPH", {
    "select H.data_fechamento_camara, H.data_abertura_camara,",
    "       concat(C.numero_camara, ' - ', C.descricao) Camara,",
    "       I.data_abate, I.resultado_classificacao,",
    "       trunc(korva.horas(korva.diferenca_data_hora(H.data_abertura_camara, H.data_fechamento_camara))::numeric) horas,",
    "       H.maturacao, I.valor_ph",
    "  from korva_pec.historico_abertura_camara H,",
    "       korva_pec.historico_abertura_camara_item I,",
    "       korva_mat.camara C",
    " where H.id_historico_abertura_camara = I.id_historico_abertura_camara",
    "   and C.id_camara = H.id_camara",
    "   and I.id_registro_abate = :id_registro_abate",
    "union all",
    "select NULL, NULL, NULL, r.data_abate, ra.resultado_classificacao,",
    "       r.maturacao_sanitaria horas,",
    "       CASE WHEN r.maturacao_sanitaria IS NULL THEN 0 ELSE 1 END maturacao,",
    "       r.valor_ph",
    "  from korva_pcp.recepcao_item_rastreado r,",
    "       korva_ven.item_recepcao_produto i,",
    "       korva_pcp.lote_entrada l,",
    "       korva_pcp.quarteio q,",
    "       korva_pec.registro_abate ra",
    " where l.id_item_recepcao_produto = i.id_item_recepcao_produto",
    "   and i.id_recepcao_item_rastreado = r.id_recepcao_item_rastreado",
    "   and l.id_lote_entrada = q.id_lote_entrada",
    "   and q.id_registro_abate = ra.id_registro_abate",
    "   and ra.id_registro_abate = :id_registro_abate"}};

// Disqualifying reasons of the order's destinations, and always of every domestic-market
// destination. Q_Procedencias, by contrast, adds those only when an item has no sales order. A
// reason counts when the carcass's anomaly history records it for both sides ('AB') or for the
// side read.
const db::Sql Q_VerificaDesclassificacao{"recording.Q_VerificaDesclassificacao", {
    "select /*PRG #5107*/ d.motivo_desclassificacao, da.sigla sigla_mercado",
    "  from korva_pec.destino_abate da,",
    "       korva_pec.destino_abate_motivo d",
    " where d.id_destino_abate = da.id_destino_abate",
    "   and d.desclassifica = 1",
    "   and d.id_destino_abate in (select OV.id_destino_abate",
    "                                from korva_pcp.ordem_producao O,",
    "                                     korva_pcp.item_tabela_pcp I,",
    "                                     korva_ven.ordem_venda OV",
    "                               where O.id_tabela_pcp = I.id_tabela_pcp",
    "                                 and I.id_ordem_venda = OV.id_ordem_venda",
    "                                 and O.id_ordem_producao = :id_ordem_producao",
    "                              union all",
    "                              select x.id_destino_abate",
    "                                from korva_pec.destino_abate x",
    "                               where x.mercado_interno = 1",
    "                                 and x.tipo_destino = 'D')",
    "   and d.motivo_desclassificacao in (select h.motivo_desclassificacao",
    "                                       from korva_pec.historico_anomalia h",
    "                                      where h.id_registro_abate = :id_registro_abate",
    "                                        and h.banda = 'AB'",
    "                                     union all",
    "                                     select h.motivo_desclassificacao",
    "                                       from korva_pec.historico_anomalia h",
    "                                      where h.id_registro_abate = :id_registro_abate",
    "                                        and h.banda = :banda)"}};

// Line break inside the refusal messages.
const QString CR = QStringLiteral("\r");
// Double quote placed around names inside the messages.
const QString Q = QStringLiteral("\"");

// Day/month/year of a row's date; NULL gives empty text, so the message shows "()".
QString dataMensagem(const db::Field& f)
{
    if (f.IsNull())
        return {};
    return f.AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// An invalid date, such as an unset order date, gives empty text.
QString dataMensagem(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A number of a row as a message shows it: empty for NULL.
QString numeroMensagem(const db::Field& f)
{
    return f.IsNull() ? QString() : NumeroMensagem(f.AsFloat());
}

// Every refusal built here sets regraLeitor. The size goes into tamanhoFonte, with the form and
// sound given by the caller.
Recusa recusa(const QString& mensagem, int tamanho, FormaMensagem forma, bool som)
{
    Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.forma = forma;
    r.som = som;
    r.regraLeitor = true;
    return r;
}

} // namespace

// "1" becomes "A" and "2" becomes "B"; any other value, including "A", "B" or empty, is returned
// unchanged.
QString LetraDoLado(const QString& lado)
{
    if (lado == QLatin1String("1"))
        return QStringLiteral("A");
    if (lado == QLatin1String("2"))
        return QStringLiteral("B");
    return lado;
}

QString NumeroMensagem(double v) { return db::numberText(v); }

ResultadoDestinoCarcaca ValidaDestinoCarcaca(const EntradaDestinoCarcaca& e, db::Database& db)
{
    // The input ids and box are copied first, so even an early return reports them, along with
    // whatever later steps resolved.
    ResultadoDestinoCarcaca r;
    r.id_registro_abate = e.id_registro_abate;
    r.id_carcaca_pesagem = e.id_carcaca_pesagem;
    r.caixa = e.caixa;
    // Every refusal passes through here: aceita is set to false, the refusal is stored, and a copy
    // of r is returned.
    auto recusar = [&r](Recusa&& x) {
        r.aceita = false;
        r.recusa = std::move(x);
        return r;
    };

    // The side as its letter.
    const QString lado = LetraDoLado(e.lado);

    // The destinations' rules.
    db::Query destino(db);
    // The combined rules row, always exactly one. regra reads one of its columns as a number, so a
    // flag is on when it reads 1.
    destino.setSQL(Q_VerificaDestino);
    destino.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(e.id_ordem_producao);
    destino.Open();
    auto regra = [&destino](const char* coluna) { return destino.FieldByName(QLatin1String(coluna)).AsFloat(); };

    // The box read again (a hook rack's earlier pieces may have changed it).
    if (!(e.formaEntrada == 2 && !e.lendo_gancheira) && e.reabreCaixa) {
        // The box is read again unless formaEntrada is 2 outside a hook read, and only when the
        // caller supplied reabreCaixa. caixaReaberta tells the caller that r.caixa is the fresh
        // copy.
        r.caixa = e.reabreCaixa();
        r.caixaReaberta = true;
    }
    // A reference to r.caixa, so every later step sees the re-read box.
    const std::optional<CaixaDestino>& caixa = r.caixa;

    // Reprocessing and movements that are not production carry no carcass rules.
    if (e.operacao == QLatin1String("R") || e.vFormaMovimentacao == QLatin1String("S"))
        return r;

    // A box of an order item or of a reception that no quartering made carries no carcass.
    if (caixa && (!caixa->id_item_tabela_pcp.isNull() || !caixa->id_item_recepcao_produto.isNull())
        && !caixa->numero_caixa.startsWith(u'R') && caixa->id_quarteio.isNull())
        return r;

    // Rules that need the slaughter record.
    if (regra("data_abate") == 1 || regra("ph") == 1 || regra("tempo_maturacao") == 1
        || regra("exigencia_cronologia") == 1) {
        // Only these four rules need the slaughter record. When the label gave none, it is looked
        // up through the box number; with no box, an empty number is bound.
        if (r.id_registro_abate == 0) {
            db::Query q(db);
            q.setSQL(Q_RegistroPelaCaixa);
            q.ParamByName(QStringLiteral("numero_caixa")).setString(caixa ? caixa->numero_caixa : QString());
            q.Open();
            // When several rows match, the first row's ids are taken.
            if (!q.IsEmpty()) {
                r.id_registro_abate = q.FieldByName(QStringLiteral("id_registro_abate")).AsFloat();
                r.id_carcaca_pesagem = q.FieldByName(QStringLiteral("id_carcaca_pesagem")).AsFloat();
            }
        }
        // Still no record: the label is refused whichever of the four rules asked for it.
        if (r.id_registro_abate == 0)
            return recusar(recusa(
                QStringLiteral("A etiqueta lida não foi gerada pela pesagem de Quarteio!") + CR
                    + QStringLiteral("Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !")
                    + CR + QStringLiteral("Esta etiqueta não pode ser lida nesta O.P.!"),
                16, FormaMensagem::Linhas, true));
    }

    // The carcass.
    db::Query carcaca(db);
    // With no carcass weighing found, the second branch of Q_RegistroAbate can still find the
    // carcass through the box's quartering.
    carcaca.setSQL(Q_RegistroAbate);
    carcaca.ParamByName(QStringLiteral("id_carcaca_pesagem")).setFloat(r.id_carcaca_pesagem);
    // With no box the id is NULL, so only the carcass-weighing branch can match.
    if (caixa)
        carcaca.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(caixa->id_lote_entrada);
    else
        carcaca.ParamByName(QStringLiteral("id_lote_entrada")).setNull();
    carcaca.ParamByName(QStringLiteral("banda")).setString(lado);
    carcaca.Open();
    // Finding no carcass is not itself a refusal. The origin checks are skipped, the date check
    // refuses, and the messages show empty values.
    const bool temCarcaca = !carcaca.IsEmpty();
    auto campo = [&carcaca](const char* coluna) -> db::Field& { return carcaca.FieldByName(QLatin1String(coluna)); };
    // The label lot and day are returned for the label, even if a later check refuses.
    if (temCarcaca) {
        r.lote_etiqueta = campo("lote_etiqueta").AsVariant();
        r.dia = campo("dia").AsVariant();
    }

    // A slaughter lot disqualified for a destination of the order.
    {
        // Runs for every carcass, whatever the destination rules say.
        db::Query q(db);
        q.setSQL(Q_LoteDesclassificado);
        if (temCarcaca && !campo("id_lote_abate").IsNull())
            q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).setFloat(campo("id_lote_abate").AsFloat());
        else
            q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).setNull();
        q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(e.id_ordem_producao);
        q.Open();
        const QString destinos = q.FieldByName(QStringLiteral("DESCLASSIFICA_LOTE")).AsString();
        if (!destinos.isEmpty())
            return recusar(recusa(
                QStringLiteral("Operação não permitida!") + CR
                    + QStringLiteral("Esta carcaça pertence a um lote desclassificado para o Mercado de Destino ")
                    + destinos + QStringLiteral("!"),
                18, FormaMensagem::MostraMensagem, false));
    }

    // Origins allowed by the destinations, and their Chile classifications.
    if (temCarcaca) {
        // Origins are checked only when the carcass was found; a NULL origin is bound as NULL.
        db::Query proc(db);
        proc.setSQL(Q_Procedencias);
        proc.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(e.id_ordem_producao);
        const db::Field& origem = campo("id_destino_procedencia");
        if (origem.IsNull())
            proc.ParamByName(QStringLiteral("id_destino_procedencia")).setNull();
        else
            proc.ParamByName(QStringLiteral("id_destino_procedencia")).setFloat(origem.AsFloat());
        proc.Open();
        // No origin list refuses only under the EU habilitation, and only this refusal sets
        // marcaGancheira.
        if (proc.IsEmpty() && e.habilitadoUE) {
            Recusa x = recusa(
                QStringLiteral("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.")
                    + CR + QStringLiteral("Acesse o cadastro de ") + Q + QStringLiteral("Destino Abate") + Q
                    + QStringLiteral(" e informe as procedências permitidas!!!"),
                18, FormaMensagem::MostraMensagem, false);
            x.marcaGancheira = true;
            return recusar(std::move(x));
        }
        // Under the EU habilitation, the first destination that does not allow the origin refuses.
        // The Chile check below applies to every row that demands it, with or without the
        // habilitation.
        for (proc.First(); !proc.Eof(); proc.Next()) {
            if (proc.FieldByName(QStringLiteral("permitir")).AsFloat() == 0 && e.habilitadoUE)
                return recusar(recusa(
                    QStringLiteral("O Mercado Destino ") + Q + proc.FieldByName(QStringLiteral("sigla_destino")).AsString() + Q
                        + QStringLiteral(" - ") + proc.FieldByName(QStringLiteral("descricao_destino")).AsString()
                        + QStringLiteral(" da O.V. não permite carcaças habilitada para ") + Q
                        + proc.FieldByName(QStringLiteral("sigla_procedencia")).AsString() + Q + QStringLiteral(" - ")
                        + proc.FieldByName(QStringLiteral("descricao_procedencia")).AsString(),
                    18, FormaMensagem::MostraMensagem, false));
            if (proc.FieldByName(QStringLiteral("exige_classificacao_chile")).AsFloat() == 1) {
                // Side A reads column A; any other letter reads column B.
                const QString classificacao = lado == QLatin1String("A")
                                                  ? campo("CLASSIFICACAO_CHILE_A").AsString()
                                                  : campo("CLASSIFICACAO_CHILE_B").AsString();
                db::Query chile(db);
                chile.setSQL(Q_ClassificacaoChile);
                chile.ParamByName(QStringLiteral("ID_DESTINO_PROCEDENCIA"))
                    .setFloat(proc.FieldByName(QStringLiteral("ID_DESTINO_PROCEDENCIA")).AsFloat());
                chile.ParamByName(QStringLiteral("ID_DESTINO_ABATE"))
                    .setFloat(proc.FieldByName(QStringLiteral("id_destino_abate")).AsFloat());
                chile.ParamByName(QStringLiteral("CLASSIFICACAO")).setString(classificacao);
                chile.Open();
                // No row means the classification is not in the allowed list. Empty list items are
                // dropped by the query, so an empty classification is always refused. For example,
                // a list "V;A" accepts "A" and refuses "".
                if (chile.IsEmpty())
                    return recusar(recusa(
                        QStringLiteral("O Mercado Destino ") + Q + proc.FieldByName(QStringLiteral("descricao_destino")).AsString() + Q
                            + QStringLiteral(" da O.V. não permite a Classificação Chile ") + Q + classificacao + Q,
                        18, FormaMensagem::MostraMensagem, false));
            }
        }
    }

    // The same slaughter date as the order's raw material.
    if (regra("data_abate") == 1) {
        // The order must carry a valid slaughter date before any carcass is compared.
        if (!e.dataAbateOrdem.isValid())
            return recusar(recusa(
                QStringLiteral("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba ")
                    + Q + QStringLiteral("Lote Matéria-Prima") + Q + QStringLiteral("."),
                20, FormaMensagem::MostraMensagem, true));
        // days compared: the message shows days, and a slaughter date is a day
        if (!temCarcaca || campo("DATA_ABATE").IsNull()
            || campo("DATA_ABATE").AsDateTime().date() != e.dataAbateOrdem.date())
            return recusar(recusa(
                QStringLiteral("A data de abate da ordem de produção (") + dataMensagem(e.dataAbateOrdem)
                    + QStringLiteral(") ") + QStringLiteral("não é a mesma do abate da carcaça (")
                    + (temCarcaca ? dataMensagem(campo("DATA_ABATE")) : QString()) + QStringLiteral("). ") + CR
                    + QStringLiteral("E o destino informado na Ordem de Venda exige que essas datas sejam iguais.!"),
                20, FormaMensagem::MostraMensagem, true));
    }

    // pH and maturation.
    if (regra("ph") == 1 || regra("tempo_maturacao") == 1) {
        // The slaughter record is set here: the pH and maturation rules already forced the lookup
        // at 1060 and refused when none was found.
        db::Query ph(db);
        ph.setSQL(Q_VerificaPH);
        ph.ParamByName(QStringLiteral("id_registro_abate")).setFloat(r.id_registro_abate);
        ph.Open();
        if (ph.IsEmpty())
            return recusar(recusa(
                QStringLiteral("PH não informado para esta Carcaça!") + CR + QStringLiteral("Data Abate: ")
                    + (temCarcaca ? dataMensagem(campo("data_abate")) : QString()) + CR
                    + QStringLiteral("Sequência: ") + (temCarcaca ? numeroMensagem(campo("sequencia_abate")) : QString()),
                22, FormaMensagem::MostraMensagem, true));
        // Maturation, classification, hours and room come from the first history row; the pH
        // limits below are checked on every row.
        ph.First();
        // the room's maturation mark: 1 selects the matured pH limits, 0 (or none) refuses a
        // destination that demands maturation
        const double maturacao = ph.FieldByName(QStringLiteral("maturacao")).AsFloat();
        // Only exactly 1 selects the matured limits.
        const bool maturada = maturacao == 1;
        const QString resultado = ph.FieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).AsString();
        const double horas = ph.FieldByName(QStringLiteral("HORAS")).AsFloat();
        const QString horasTexto = numeroMensagem(ph.FieldByName(QStringLiteral("HORAS")));
        const QString camara = ph.FieldByName(QStringLiteral("CAMARA")).AsString();
        if (regra("ph") == 1) {
            // Under the EU habilitation, each row's pH must lie within the limits, both ends
            // included. For example, matured limits 5.5 to 5.8 accept 5.8 and refuse 5.9.
            if (e.habilitadoUE) {
                const double minimo = maturada ? regra("minimo_ph_maturado") : regra("minimo_ph");
                const double maximo = maturada ? regra("maximo_ph_maturado") : regra("maximo_ph");
                for (ph.First(); !ph.Eof(); ph.Next()) {
                    const db::Field& valor = ph.FieldByName(QStringLiteral("valor_ph"));
                    if (valor.AsFloat() < minimo || valor.AsFloat() > maximo)
                        return recusar(recusa(
                            QStringLiteral("Esta carcaça não está classificada por PH!") + CR
                                + QStringLiteral("PH Carcaça = ") + numeroMensagem(valor) + CR
                                + QStringLiteral("PH Mercado Destino = ") + NumeroMensagem(minimo)
                                + QStringLiteral(" a ") + NumeroMensagem(maximo),
                            22, FormaMensagem::MostraMensagem, true));
                }
            } else {
                // Without the habilitation, the classification letters decide. Model 2 or 3 (B or
                // S) demands "EX"; model 1 (N) refuses only "NE"; model 0, when no destination
                // sets one, checks nothing.
                const double modelo = regra("modelo_rastreabilidade");
                if (modelo >= 2 && resultado != QLatin1String("EX"))
                    return recusar(recusa(
                        QStringLiteral("Esta carcaça não está classificada como ") + Q + QStringLiteral("EX") + Q
                            + QStringLiteral(" - Exportável na Digitação de PH. ") + CR
                            + QStringLiteral("E o destino informado na Ordem de Venda exige que o PH seja verificado.!!"),
                        20, FormaMensagem::Linhas, true));
                if (modelo == 1 && resultado == QLatin1String("NE"))
                    return recusar(recusa(
                        QStringLiteral("Esta carcaça não está classificada como ") + Q + QStringLiteral("EX") + Q
                            + QStringLiteral(" ou ") + Q + QStringLiteral("NR") + Q
                            + QStringLiteral(" - Exportável ou Não Exportável na Digitação de PH. ") + CR
                            + QStringLiteral("E o destino informado na Ordem de Venda exige que o PH seja verificado.!!"),
                        20, FormaMensagem::Linhas, true));
            }
        }
        if (regra("tempo_maturacao") == 1) {
            // Only 0 refuses here; a room mark other than 0 or 1 goes on to the hours test.
            if (maturacao == 0)
                return recusar(recusa(
                    QStringLiteral("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"),
                    22, FormaMensagem::MostraMensagem, true));
            // Fewer hours than required refuse, and equal passes: with 48 required, 48 hours pass
            // and 47 are refused.
            if (horas < regra("qtde_tempo_maturacao"))
                return recusar(recusa(
                    QStringLiteral("A quantidade de tempo de maturação - ")
                        + NumeroMensagem(regra("qtde_tempo_maturacao"))
                        + QStringLiteral(" hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (")
                        + camara + QStringLiteral(") - ") + horasTexto + QStringLiteral(" hora(s) -. ") + CR
                        + QStringLiteral("E o destino informado na Ordem de Venda exige que seja maior ou igual.!!"),
                    20, FormaMensagem::MostraMensagem, true));
        }
    }

    // Disqualification of the carcass for a destination.
    if (regra("classificado_abate") == 1 || e.habilitadoUE) {
        // Runs when a destination demands classification or under the EU habilitation. All
        // matching reasons are joined with " , " and kept in v_mensagens_motivos for the caller.
        db::Query d(db);
        d.setSQL(Q_VerificaDesclassificacao);
        d.ParamByName(QStringLiteral("ID_REGISTRO_ABATE")).setFloat(r.id_registro_abate);
        d.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(e.id_ordem_producao);
        d.ParamByName(QStringLiteral("banda")).setString(lado);
        d.Open();
        if (!d.IsEmpty()) {
            QStringList motivos;
            for (d.First(); !d.Eof(); d.Next())
                motivos << d.FieldByName(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).AsString();
            r.v_mensagens_motivos = motivos.join(QStringLiteral(" , "));
            // Back to the first row, whose market acronym goes in the message.
            d.First();
            return recusar(recusa(
                QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino ")
                    + d.FieldByName(QStringLiteral("sigla_mercado")).AsString() + CR + QStringLiteral("Motivo(s) :")
                    + *r.v_mensagens_motivos,
                18, FormaMensagem::MostraMensagem, false));
        }
    }

    // The animal's age within the destinations' range.
    if (regra("exigencia_cronologia") == 1) {
        // The carcass's age range must lie inside the destinations' range. For example,
        // destinations 0 to 30 and a carcass of 24 to 36 months are refused, because 30 is below
        // 36. Destinations without the rule contribute 0 and 99, so they never narrow the range.
        const double minimo = regra("mes_minino_cronologia");
        const double maximo = regra("mes_maximo_cronologia");
        if (!(minimo <= e.minimoMesesCronologia && maximo >= e.maximoMesesCronologia))
            return recusar(recusa(
                QStringLiteral("Esta carcaça possui uma cronologia(") + NumeroMensagem(e.minimoMesesCronologia)
                    + QStringLiteral(" - ") + NumeroMensagem(e.maximoMesesCronologia)
                    + QStringLiteral(") não válida para o Destino da Ordem de Venda ")
                    + QStringLiteral("que prevê Cronologia de ") + Q + NumeroMensagem(minimo) + QStringLiteral(" à ")
                    + NumeroMensagem(maximo) + Q + QStringLiteral(". ") + CR
                    + QStringLiteral("O destino informado na Ordem de Venda exige que a Cronologia seja válida!!"),
                18, FormaMensagem::Linhas, true));
    }

    // Every check passed: r goes back with the ids, box and label data it resolved.
    return r;
}

} // namespace recording
