// The recording's third step: every piece of a confirmation planned from the numbers handed over
// and the facts read, without statements.
#include "PlanoGravacao.h"

#include "PesoPecas.h"

#include "db/Database.h"

#include <QTime>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace recording {

namespace {

// Maps the screen's entry mode index to the letter written as FORMA_ENTRADA. Any index outside 0
// to 3 gives an empty QString.
QString letraFormaEntrada(int item)
{
    switch (item) {
    case 0: return QStringLiteral("B");
    case 1: return QStringLiteral("M");
    case 2: return QStringLiteral("L");
    case 3: return QStringLiteral("A");
    default: return {};
    }
}

// Modes 2 and 3 read a label. They decide the traceability label, the carcass record, the storage
// address and which box a piece consumes.
bool modoLeitor(int item) { return item == 2 || item == 3; }

// Turns 0 into a missing Numero so the parameter binds as NULL rather than zero. For example, an
// id_parametro_lote of 0 means no lot.
Numero seNaoZero(double v) { return v != 0 ? Numero(v) : Numero(); }

// A panel stop with font 20 and sound. It is used by the shipped-label refusal and by the negative
// product tare refusal.
Recusa paradaPainel(const QString& mensagem)
{
    Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = 20;
    r.forma = FormaMensagem::Painel;
    r.som = true;
    return r;
}

// A refusal through the weighing message form (sound, reader rule, rack flag, the log text).
Recusa recusaMensagensPesagem(const QString& mensagem, int tamanho, double idPesagem, double numero, double pesoPeca)
{
    Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = tamanho;
    r.forma = FormaMensagem::MensagensPesagem;
    r.som = true;
    r.regraLeitor = true;
    r.marcaGancheira = true;
    // The log text is cut to its first 250 characters.
    r.textoLog = (QStringLiteral(" ID_PESAGEM: ") + db::numberText(idPesagem) + QStringLiteral(" NÚMERO: ")
                  + db::numberText(numero) + QStringLiteral(" PESO: ") + db::numberText(pesoPeca)
                  + QStringLiteral(" "))
                     .left(250);
    return r;
}

} // namespace

// Builds on the panel stop and adds the reader rule, the rack flag and clearing of the reading. It
// is returned for piece 1 here and is exposed so the writer can return it before a later piece.
Recusa RecusaEtiquetaExpedida()
{
    Recusa x = paradaPainel(QStringLiteral("Esta etiqueta ja foi expedida no sistema!!"));
    x.regraLeitor = true;
    x.marcaGancheira = true;
    x.limpaLeitura = true;
    return x;
}

std::variant<PlanoGravacao, Recusa> PlanejaGravacao(const EntradaGravacao& e, const FatosGravacao& f,
                                                    const Sorteios& s)
{
    // The step-1 refusals come before any fact is looked at, so a negative tare is refused even if
    // the facts are incomplete.
    if (std::optional<Recusa> x = VerificaAntesDeGravar(e))
        return *x;

    // The weights add up exactly to the total: 10 kg in 3 pieces gives 3.333, 3.333 and 3.334.
    // pesoPeca (3.333 here) only feeds the log text of a family refusal.
    const int n = std::max(1, e.pecas);
    const std::vector<double> pesos = PesosDasPecas(e.Peso_Gravar, n);
    const double pesoPeca = PesoPorPeca(e.Peso_Gravar, n);
    const QString produto = e.codigoProduto.trimmed();
    const bool leitor = modoLeitor(e.formaEntrada);
    const bool gancheira = CaminhoGancheira(e);
    const VerificacaoFamilia familia = FamiliaAVerificar(e);
    const bool quarteioAutomatico = f.quarteio.temLinha && f.quarteio.quarteio_automatico == 1;
    // Quartering needs the product's line to quarter automatically and a movement form other than
    // "S".
    const bool podeQuartear = quarteioAutomatico && e.vFormaMovimentacao != QLatin1String("S");

    PlanoGravacao plano;
    plano.ordemNumerada = e.id_ordem_producao;
    // The screen's order is locked first, then each rack label's order, so every order a piece is
    // numbered under is locked.
    plano.ordensATravar.push_back(e.id_ordem_producao);
    if (gancheira)
        for (const EtiquetaGancheira& g : *e.etiquetasGancheira)
            if (g.id_ordem_producao)
                plano.ordensATravar.push_back(*g.id_ordem_producao);
    // The shipped check is repeated per piece only when a carcass piece was read and there is more
    // than one piece.
    plano.verificaExpedidaPorPeca = e.id_registro_abate != 0 && n > 1;

    // The open quarter box a piece finds: the first box of the answer that no earlier piece of this
    // confirmation consumed (the statement, asked again, would no longer see a consumed box).
    std::set<double> consumidas;
    // Throws std::logic_error when the facts lack an answer for this exact query, so
    // LeFatosGravacao must have read every query the plan can ask. Boxes consumed earlier are
    // skipped, so two pieces of one carcass get different boxes.
    const auto caixaDoQuarteio = [&](const ConsultaQuarteio& c) -> Numero {
        const std::vector<double>* caixas = f.caixasQuarteio(c);
        if (!caixas)
            throw std::logic_error("the open quarter boxes of a piece were not read");
        for (double id : *caixas)
            if (!consumidas.count(id))
                return id;
        return std::nullopt;
    };

    // Carries across pieces: a box found for one piece is the known box for the next, and the
    // final value goes back to the screen.
    double id_lote_entrada = e.id_lote_entrada;
    double B = 0; // the box of the last automatic quartering
    for (int i = 1; i <= n; ++i) {
        PecaPlanejada p;
        // A default label so rotulo is always a valid reference; outside the rack path its fields
        // are never read for the query.
        static const EtiquetaGancheira semEtiqueta;
        const EtiquetaGancheira* etq = &semEtiqueta;
        // When several labels share the number i, the last one wins.
        if (gancheira)
            for (const EtiquetaGancheira& g : *e.etiquetasGancheira)
                if (g.id_etiqueta == i)
                    etq = &g;
        const EtiquetaGancheira& rotulo = *etq;
        // Piece 1 uses the screen's weighing id and piece i uses idsPesagem[i - 2], so piece 3
        // takes idsPesagem[1]. Before drawing, the missing ids stay 0.
        const double idPesagem = i == 1 ? e.id_pesagem_desossa
                                        : (size_t(i - 2) < s.idsPesagem.size() ? s.idsPesagem[i - 2] : 0);

        // An open quarter box of this carcass piece gives the box when none is known yet and makes
        // an automatic quartering unnecessary; with a box known and no quartering possible its
        // answer is of no use.
        Numero quarteio;
        // The query is asked only when it can change something: no box is known yet, or a found
        // box would spare a quartering.
        if (id_lote_entrada == 0 || podeQuartear)
            quarteio = gancheira ? caixaDoQuarteio({rotulo.id_registro_abate, e.tipo_peca, rotulo.banda, rotulo.codbar_etiqueta})
                                 : caixaDoQuarteio({e.id_registro_abate, e.tipo_peca, e.banda, e.CodBarra});
        if (quarteio && id_lote_entrada == 0)
            id_lote_entrada = *quarteio;
        // The box read on the screen is used only when no quarter box gave one.
        if (e.caixa && id_lote_entrada == 0)
            id_lote_entrada = e.caixa->id_lote_entrada;

        // Automatic quartering: the quarter row and its new box. Values not drawn yet stand as
        // negative placeholders, each its own.
        double idQuarteio = 0;
        if (!quarteio && podeQuartear) {
            // k counts the quarterings in piece order and indexes the drawn values. Placeholders
            // are -(k + 1), so -1 for the first and -2 for the second, and they stay distinct from
            // each other and from real ids. numero_caixa stays empty until drawn.
            const int k = plano.quarteios++;
            const Sorteios::Quarteio* sq = size_t(k) < s.quarteios.size() ? &s.quarteios[k] : nullptr;
            idQuarteio = sq ? sq->id_quarteio : -(k + 1);
            B = sq ? sq->id_lote_entrada : -(k + 1);
            if (sq)
                p.numero_caixa = NumeroCaixaQuarteio(sq->sequenciaCaixa, e.formatoNumeroCaixa, e.imprimeEmpresa,
                                                     e.id_linha_producao);
            // With a composite product read at the scale, the screen's box is recorded as the
            // composition's source box.
            if (e.LeuProdutoCompostoBalanca) {
                p.produto_composto = 1;
                if (e.caixa) {
                    p.id_lote_entrada_composto = e.caixa->id_lote_entrada;
                    p.especie_movimento_composicao = e.caixa->especie_movimento;
                    p.numero_caixa_composicao = e.caixa->numero_caixa;
                    p.tipo_movimento_composicao = e.caixa->tipo_movimento;
                    p.peso_composicao = e.caixa->peso;
                    p.id_parametro_lote_composicao = e.caixa->id_parametro_lote;
                    p.quantidade_composicao = e.caixa->quantidade;
                    p.id_linha_producao_composicao = e.caixa->id_linha_producao;
                    p.codigo_almoxarifado_composicao = e.caixa->codigo_almoxarifado;
                }
            } else {
                p.produto_composto = 0;
            }
            p.insere_quarteio = 1;
            p.id_quarteio = idQuarteio;
            p.codigo_almoxarifado = e.codigo_almoxarifado_producao;
            p.id_carcaca_pesagem = seNaoZero(e.id_carcaca_pesagem);
            p.tara = std::abs(e.taraTotal);
            p.id_linha_producao = e.id_linha_producao;
            p.forma_pesagem = QStringLiteral("Q");
            p.tipo_peca = e.tipo_peca;
            p.tipo_movimento = e.tipo_mov_quarteio_entrada;
            p.especie_movimento = e.especie_relacionada_quarteio;
            // A missing shelf life is thrown rather than refused because the quartering box cannot
            // get a validity date.
            if (!f.dias_validade || !e.dataProducao.isValid())
                throw std::runtime_error(
                    (QStringLiteral("O produto ") + produto
                     + QStringLiteral(" não tem dias de validade cadastrados: não é possível gerar a caixa do quarteio automático!"))
                        .toStdString());
            // Validity is the production date plus the shelf-life days, at midnight.
            p.data_validade = QDateTime(e.dataProducao.addDays(qint64(*f.dias_validade)), QTime(0, 0));
            p.quantidade = 1;
            p.tipo_embalagem = 1;
            // Individual packaging counts once per piece plus one collective: 0.05 × 3 + 0.2 =
            // 0.35.
            p.tara_embalagem = f.embalagem_individual * n + f.embalagem_coletiva;
            // Returning here abandons the whole plan, including pieces already planned.
            if (f.tara_total.value_or(0) < 0)
                return paradaPainel(QStringLiteral("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!"));
            p.tara_total = f.tara_total;
            p.tara_caixa = f.peso_embalagem;
            p.codigo_sif = e.sif;
        } else {
            p.insere_quarteio = 0;
        }

        // The weighing row. Its NUMERO is given when the plan is written, under the order's lock.
        p.sequencial_produto = f.sequencial_produto;
        p.id_pesagem_desossa = idPesagem;
        p.id_ordem_producao = e.id_ordem_producao;
        p.usuario = e.Usuario_conectado;
        p.forma_entrada = letraFormaEntrada(e.formaEntrada);

        // Tares (negative ones were refused before anything else).
        p.tara_carretilha = e.taraCarretilha;
        p.tara_balancim = e.taraBalancim;
        // The whole rack tare goes on a single piece only; on the rack path it is split evenly per
        // piece further down.
        if (n <= 1)
            p.tara_gancheira = e.taraGancheira;
        p.tara_carretilha_produto = e.tara_carretilha_produto;
        p.tara_gancheira_produto = e.tara_gancheira_produto;
        if (leitor && e.id_registro_abate != 0)
            p.id_registro_abate = e.id_registro_abate;
        // Each piece takes its own share, so the last piece carries the rounding remainder.
        p.peso = pesos[i - 1];
        // Only bands 1 and 2 are written; any other value leaves the field NULL.
        if (e.banda == 1 || e.banda == 2)
            p.banda = e.banda;

        // The piece's own label on a hook rack.
        if (gancheira) {
            p.sequencial_produto = rotulo.sequencial_produto;
            p.id_ordem_producao = rotulo.id_ordem_producao;
            if (e.dadosEspecieVisivel) {
                p.id_qualidade_carcaca = rotulo.id_qualidade;
                p.id_tipificacao_gado = rotulo.id_tipificacao;
                p.id_especie_gado = rotulo.id_especie;
            }
            p.etiqueta_rastreabilidade = rotulo.codbar_etiqueta;
            p.id_carcaca_pesagem = rotulo.id_carcaca_pesagem;
            p.id_endereco_almoxarifado = rotulo.id_endereco_almoxarifado;
            // Only a positive carcass record is kept; zero or negative binds NULL.
            p.id_registro_abate =
                rotulo.id_registro_abate && *rotulo.id_registro_abate > 0 ? rotulo.id_registro_abate : Numero();
            p.banda = rotulo.banda;
            p.atualiza_tara_gancheira = 1;
            p.tara_gancheira = e.taraGancheira / n;
            // The rack piece's own carcass query overrides any box known from the screen or an
            // earlier piece.
            if (const Numero q = caixaDoQuarteio({p.id_registro_abate, e.tipo_peca, rotulo.banda, rotulo.codbar_etiqueta}))
                id_lote_entrada = *q;
            if (e.utiliza_rendimento == 1) {
                // Throws std::logic_error when the species' lot permission was not read. A refused
                // species stops silently with its message.
                const bool* aceito = f.loteDaEspecie(p.id_especie_gado);
                if (!aceito)
                    throw std::logic_error("the lot of a rack label's species was not read");
                if (!*aceito) {
                    Recusa x;
                    x.mensagem = QStringLiteral("Lote Informado não permitido para o usuário ou Espécie de Gado código ")
                                 + (p.id_especie_gado ? db::numberText(*p.id_especie_gado) : QString())
                                 + QStringLiteral(". Checar Cadastro de permissões do Lote e Espécies de Gado!!!");
                    x.tamanhoFonte = 20;
                    x.som = true;
                    x.abortaSilencioso = true;
                    return x;
                }
            }
        } else {
            if (e.dadosEspecieVisivel) {
                p.id_qualidade_carcaca = e.id_qualidade_carcaca;
                p.id_tipificacao_gado = e.id_tipificacao_gado;
                p.id_especie_gado = e.id_especie_gado;
            }
            if (leitor)
                p.etiqueta_rastreabilidade = e.etiqueta;
        }

        // Storage address (a rack's piece keeps its own label's).
        if (gancheira && rotulo.id_endereco_almoxarifado.value_or(0) != 0)
            ;
        else if (!leitor)
            p.id_endereco_almoxarifado = e.enderecoCombo;
        else if (e.id_endereco_almoxarifado != 0)
            p.id_endereco_almoxarifado = e.id_endereco_almoxarifado;
        else
            p.id_endereco_almoxarifado = e.enderecoCombo;

        // The box consumed. A piece quartered here weighs the box its quartering makes: the
        // recording block inserts that box under ID_LOTE_ENTRADA (the box read, e.g. a composite
        // product's, leaves stock on its own) and consumes it.
        if (e.formaEntrada == 0)
            id_lote_entrada = 0;
        // A quartered piece takes its new box B. Otherwise a reader mode takes the known box, then
        // any box from an earlier quartering, then the known box. Because mode 0 clears the known
        // box above, a mode-0 piece after a quartering still weighs into B.
        if (idQuarteio != 0)
            p.id_lote_entrada = B;
        else if (leitor && id_lote_entrada != 0)
            p.id_lote_entrada = id_lote_entrada;
        else if (B != 0)
            p.id_lote_entrada = B;
        else if (id_lote_entrada != 0)
            p.id_lote_entrada = id_lote_entrada;
        if (e.usandoLocalProducao)
            p.id_local_producao = e.localProducao;

        // Yield families and the movement date.
        if (e.utiliza_rendimento == 1) {
            // Used only for the log text of a family refusal. It is 0 when the number was not
            // read.
            const double numero = f.proximoNumero.value_or(0);
            // The yield-family refusal frees the label. Piece types other than 1 to 3 pass an
            // empty message, so the form keeps its own text.
            if (familia == VerificacaoFamilia::Rendimento && !f.familiaAceita) {
                QString fim;
                switch (e.tipo_peca) {
                case 1: fim = QStringLiteral(" não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!"); break;
                case 2: fim = QStringLiteral(" não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!"); break;
                case 3: fim = QStringLiteral(" não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!"); break;
                default: break;
                }
                // other piece types leave the form's own text
                Recusa x = recusaMensagensPesagem(
                    fim.isEmpty() ? QString()
                                  : QStringLiteral("O produto ") + e.codigoProduto + QStringLiteral(" - ") + e.descricaoProduto + fim,
                    14, idPesagem, numero, pesoPeca);
                x.liberaEtiqueta = true;
                return x;
            }
            // The order-family refusal closes the weighing and puts the focus on the lot.
            if (familia == VerificacaoFamilia::Ordem && !f.familiaAceita) {
                Recusa x = recusaMensagensPesagem(
                    QStringLiteral("Produto não permitido porque não pertence à Família ") + e.desc_familia + QStringLiteral("!"),
                    12, idPesagem, numero, pesoPeca);
                x.fechaPesagem = true;
                x.foco = Foco::Lote;
                return x;
            }
            QDateTime agora = f.agora;
            // A transaction before the day's start hour belongs to the previous day, e.g. start
            // "06:00" and hour "05:30" moves the date back by one. The hours are compared as
            // strings, so both must share one format.
            if (!e.hora_inicio_dia.isEmpty() && e.hora_transacao < e.hora_inicio_dia)
                agora = agora.addDays(-1);
            p.data_movimento = agora;
            p.id_parametro_lote = seNaoZero(e.id_parametro_lote); // 0: no lot
        } else {
            p.data_movimento = f.agora;
        }

        // The carcass piece already shipped (asked again before each later piece when written).
        p.nome_terminal = e.nomeTerminal;
        // Checked once, at piece 1, before any piece is pushed. Later pieces are checked again
        // when the plan is written.
        if (i == 1 && e.id_registro_abate != 0 && f.expedida)
            return RecusaEtiquetaExpedida();

        if (e.recipiente && e.recipienteVisivel) {
            p.id_recipiente_industrial = e.recipiente->id_recipiente_industrial;
            p.peso_recipiente = e.recipiente->peso;
        }
        p.qtde_vara = e.varas;
        p.tara_total_vara = e.vTaraTotalVara;
        // With automatic quartering on the line, the line's address replaces the one chosen above,
        // even on the rack path.
        if (quarteioAutomatico)
            p.id_endereco_almoxarifado = e.id_endereco_almoxarifado_linha;
        p.id_tabela_pcp_tendal = seNaoZero(e.id_tabela_pcp_tendal);

        // Boxes an earlier piece of this confirmation consumed are no other station's.
        p.caixa_ja_consumida = p.id_lote_entrada && consumidas.count(*p.id_lote_entrada) ? 1 : 0;
        // The flags are set before the current box is recorded, so only a repeat is marked: the
        // second piece in the same box gets 1 and the first gets 0.
        p.composta_ja_consumida = p.id_lote_entrada_composto && consumidas.count(*p.id_lote_entrada_composto) ? 1 : 0;
        if (p.id_lote_entrada)
            consumidas.insert(*p.id_lote_entrada);
        // The composition's box counts as consumed only when the piece really is a composite.
        if (p.produto_composto.value_or(0) == 1 && p.id_lote_entrada_composto)
            consumidas.insert(*p.id_lote_entrada_composto);

        plano.pecas.push_back(std::move(p));
    }
    // Whatever box the last piece left as known becomes the screen's id_lote_entrada.
    plano.id_lote_entrada = id_lote_entrada;
    return plano;
}

} // namespace recording
