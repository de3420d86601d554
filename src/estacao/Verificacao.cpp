/*
 * Checks a weighing station end to end and reports each item as a pass or failure line that says
 * what to do. Verificador runs the checks in a fixed order: database connection and login
 * permissions, port map, station record, each scale item, reader, label printer and an optional
 * test label. Every result goes through poe, which keeps it and hands it at once to the caller's
 * callback. Without the database only the port map follows and the station is reported unverified;
 * a station record that cannot be read ends the run. The session is made read-only right after
 * connecting.
 */
#include "Verificacao.h"

#include "ColetaDispositivos.h"
#include "EtiquetaTeste.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/LeituraFixa.h"
#include "devices/MapaPortas.h"
#include "devices/ParametrosEstacao.h"
#include "devices/TextoVisivel.h"
#include "labels/Cups.h"
#include "labels/Impressao.h"
#include "labels/PortaIni.h"
#include "labels/SaidaPorta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using devices::TParametrizacaoPeriferico;

namespace estacao {

// Both prefixes are six characters wide, so item names line up in a column.
QString Linha::formatada() const
{
    return (ok ? QStringLiteral("OK    ") : QStringLiteral("FALHA ")) + item + QStringLiteral(": ") + texto;
}

// Counts the digits after the last '.' or ',' of the trimmed field, or -1 when it has neither: "
// 12,345 " gives 3, "12.5" gives 1, "12." gives 0, "0012" gives -1.
int CasasVisiveis(const QString& campo)
{
    const QString c = campo.trimmed();
    const qsizetype sep = qMax(c.lastIndexOf(u'.'), c.lastIndexOf(u','));
    return sep < 0 ? -1 : int(c.size() - sep - 1);
}

// Looks for the weighing screen's printer first in PORTIMPRESSORA.INI, then in the PORT key of
// PORT.INI, then falls back to "PRN"; `origem`, when given, receives which source answered.
QString PortaImpressoraDaTela(const QString& pasta, QString* origem)
{
    const QString dir = pasta.isEmpty() ? labels::PastaPortas() : pasta;
    QString porta = labels::LePortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), dir).trimmed();
    if (!porta.isEmpty()) {
        if (origem)
            *origem = QStringLiteral("PORTIMPRESSORA.INI");
        return porta;
    }
    porta = labels::LeIni(QDir(dir).filePath(QStringLiteral("PORT.INI")), labels::kSecaoFormImpressora,
                          QStringLiteral("PORT"))
                .trimmed();
    if (!porta.isEmpty()) {
        if (origem)
            *origem = QStringLiteral("PORT.INI");
        return porta;
    }
    if (origem)
        *origem = QStringLiteral("padrão da tela");
    return QStringLiteral("PRN");
}

namespace {

const QString kBanco = QStringLiteral("Banco de dados");

QString primeiraLinha(const QString& texto)
{
    QString t = texto;
    // Skips up to the text after "FATAL:" (six characters), then keeps the first line with
    // whitespace collapsed: "connection failed: FATAL:  no password supplied\nDETAIL..." gives "no
    // password supplied".
    const qsizetype fatal = t.indexOf(QStringLiteral("FATAL:"));
    if (fatal >= 0)
        t = t.mid(fatal + 6);
    return t.section(u'\n', 0, 0).simplified();
}

// Fixed three decimals: 1.5 gives "1.500".
QString peso3(double p) { return QString::number(p, 'f', 3); }

class Verificador {
public:
    Verificador(const OpcoesVerificacao& o, const std::function<void(const Linha&)>& saida)
        : o_(o), saida_(saida), banco_(db::kDataBase)
    {
    }

    // The port map is checked even without a database; the station items need the record and are
    // skipped when it cannot be loaded.
    QList<Linha> executa()
    {
        const bool conectado = verificaBanco();
        if (conectado)
            verificaPermissoes();
        verificaMapaPortas();
        if (!conectado) {
            falha(QStringLiteral("Estação %1").arg(o_.estacao),
                  QStringLiteral("não verificada sem o banco de dados (balanças, leitor e impressora) — corrija a "
                                 "conexão e rode de novo"));
            return linhas_;
        }
        if (!verificaEstacao())
            return linhas_;
        // `itens_` and `descricoes_` are filled together, so the same index gives an item and its
        // description.
        for (qsizetype i = 0; i < itens_.size(); ++i)
            verificaBalanca(itens_[i], descricoes_[i]);
        verificaLeitor();
        verificaImpressora();
        return linhas_;
    }

private:
    void poe(bool ok, const QString& item, const QString& texto)
    {
        // The callback gets the stored line right after it is kept, so a caller can print results
        // as the checks run.
        linhas_ << Linha{ok, item, texto};
        if (saida_)
            saida_(linhas_.last());
    }
    void ok(const QString& item, const QString& texto) { poe(true, item, texto); }
    void falha(const QString& item, const QString& texto) { poe(false, item, texto); }

    // ---- database ----------------------------------------------------------------------------
    bool verificaBanco()
    {
        // A server that does not answer must not hold the technician: libpq's own bound.
        if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
            qputenv("PGCONNECT_TIMEOUT", "10");
        try {
            // Connection errors, a failed read-only setting and a failed company selection all
            // land in the catch below as one failing line.
            banco_.setConnectionString(o_.conexao);
            banco_.open();
            // Nothing of this check may write: the server refuses any write of this session.
            banco_.executeScript(QStringLiteral("SET default_transaction_read_only = on"));
            db::Query q(banco_);
            q.setSQL(QStringLiteral("SELECT current_database() banco, session_user usuario, "
                                    "coalesce(inet_server_addr()::text, 'socket local') servidor FROM dual"));
            q.Open();
            // The login name is kept for the permission messages.
            usuario_ = q.FieldByName(QStringLiteral("USUARIO")).AsString();
            ok(kBanco, QStringLiteral("conectado a %1 (%2) como %3")
                           .arg(q.FieldByName(QStringLiteral("BANCO")).AsString(),
                                q.FieldByName(QStringLiteral("SERVIDOR")).AsString(), usuario_));
            q.Close();
            // Selects the company for this session; later queries that call
            // pkg_korva.get_empresa(), such as the test label's, depend on it.
            q.setSQL(QStringLiteral("SELECT pkg_korva.set_empresa(:empresa)"));
            q.ParamByName(QStringLiteral("empresa")).setInteger(o_.empresa);
            q.Open();
            return true;
        } catch (const std::exception& e) {
            // The hint is chosen by the first matching phrase of the server's message, tested in
            // this order; anything else gets the network hint.
            const QString msg = primeiraLinha(QString::fromUtf8(e.what()));
            QString fazer;
            if (msg.contains(QStringLiteral("password authentication failed")))
                fazer = QStringLiteral("a senha do login não confere: corrija-a no arquivo de senhas (~/.pgpass, "
                                       "PGPASSFILE) ou na conexão");
            else if (msg.contains(QStringLiteral("no password supplied")))
                fazer = QStringLiteral("falta a senha do login: ponha-a no arquivo de senhas (~/.pgpass, PGPASSFILE)");
            else if (msg.contains(QStringLiteral("does not exist")))
                fazer = QStringLiteral("confira o nome do banco e do login na conexão");
            else
                fazer = QStringLiteral("confira o servidor, a porta e a rede (--conexao, KORVA_CONNINFO ou PGHOST/"
                                       "PGPORT/PGDATABASE/PGUSER)");
            falha(kBanco, QStringLiteral("não conecta: %1 — %2").arg(msg, fazer));
            return false;
        }
    }

    // What a station's login must be able to do: read the station and the orders, write the
    // weighing log, record weighings and stamp a label layout's use.
    void verificaPermissoes()
    {
        const QString item = QStringLiteral("Permissões");
        try {
            db::Query q(banco_);
            // Each row pairs an ability with its privilege test, and only those the login lacks
            // come back, in a fixed order. Functions are looked up in pg_proc inside EXISTS, so a
            // function that is absent counts as lacking instead of raising an error.
            q.setSQL(QStringLiteral(
                "SELECT o.descricao FROM (VALUES"
                "  (1, 'ler as estações (korva_pcp.parametro_balanca)', has_table_privilege('korva_pcp.parametro_balanca', 'SELECT')),"
                "  (2, 'ler as balanças (korva_pcp.parametro_balanca_item)', has_table_privilege('korva_pcp.parametro_balanca_item', 'SELECT')),"
                "  (3, 'ler as ordens (korva_pcp.ordem_producao)', has_table_privilege('korva_pcp.ordem_producao', 'SELECT')),"
                "  (4, 'ler os layouts (korva_ven.layout_exp)', has_table_privilege('korva_ven.layout_exp', 'SELECT')),"
                "  (5, 'gravar o log da pesagem (korva_pec.pesagem_desossa_log)', has_any_column_privilege('korva_pec.pesagem_desossa_log', 'INSERT')),"
                "  (6, 'gravar pesagens (pkg_gravacao_pesagem.grava_peca)', EXISTS (SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                "        WHERE n.nspname = 'pkg_gravacao_pesagem' AND p.proname = 'grava_peca' AND has_function_privilege(p.oid, 'EXECUTE'))),"
                "  (7, 'marcar o uso dos layouts (pkg_layout_exp.setar_data_utilizacao)', EXISTS (SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                "        WHERE n.nspname = 'pkg_layout_exp' AND p.proname = 'setar_data_utilizacao' AND has_function_privilege(p.oid, 'EXECUTE')))"
                ") o(ordem, descricao, pode) WHERE NOT o.pode ORDER BY o.ordem"));
            q.Open();
            QStringList faltam;
            for (; !q.Eof(); q.Next())
                faltam << q.Fields(0).AsString();
            if (faltam.isEmpty())
                ok(item, QStringLiteral("o login %1 tem o que a pesagem usa").arg(usuario_));
            else
                falha(item, QStringLiteral("o login %1 não pode %2 — dê a ele o papel da estação "
                                           "(GRANT korva_user TO \"%1\")")
                                .arg(usuario_, faltam.join(QStringLiteral(", "))));
        } catch (const std::exception& e) {
            falha(item, QStringLiteral("não verificadas: %1").arg(primeiraLinha(QString::fromUtf8(e.what()))));
        }
    }

    // ---- the station's record ----------------------------------------------------------------
    bool verificaEstacao()
    {
        const QString item = QStringLiteral("Estação %1").arg(o_.estacao);
        try {
            // Item id 0 loads the station's own record; each scale item is loaded below with its
            // own id.
            estacao_ = devices::CarregaParametrosPeriferico(o_.empresa, o_.estacao, 0, banco_);
            if (!estacao_.Parametrizado) {
                falha(item, QStringLiteral("não tem parâmetros na empresa %1 (KORVA_PCP.PARAMETRO_BALANCA) — confira "
                                           "o nome da estação e a empresa, ou cadastre a estação")
                                .arg(o_.empresa));
                return false;
            }
            db::Query q(banco_);
            q.setSQL(QStringLiteral("SELECT id_parametro_balanca_item, descricao FROM korva_pcp.parametro_balanca_item "
                                    " WHERE id_parametro_balanca = :id ORDER BY id_parametro_balanca_item"));
            q.ParamByName(QStringLiteral("id")).setFloat(estacao_.id_parametro_balanca.toDouble());
            q.Open();
            // The item ids are read and the query closed first; each item is then loaded by a
            // separate call.
            QList<QPair<int, QString>> ids;
            for (; !q.Eof(); q.Next())
                ids.append({q.Fields(0).AsInteger(), q.Fields(1).AsString()});
            q.Close();
            QStringList nomes;
            for (const auto& [id, descricao] : std::as_const(ids)) {
                itens_ << devices::CarregaParametrosPeriferico(o_.empresa, o_.estacao, id, banco_);
                descricoes_ << descricao;
                nomes << QString::number(id);
            }
            if (itens_.isEmpty()) {
                falha(item, QStringLiteral("não tem balanças (KORVA_PCP.PARAMETRO_BALANCA_ITEM) — cadastre as balanças "
                                           "da estação"));
                return true; // the reader and the printer are still checked
            }
            // The chained args fill in order: company, count, item ids, reader description; "1, 2"
            // for two items.
            ok(item, QStringLiteral("empresa %1, %2 balança(s) (item %3), leitor %4")
                         .arg(o_.empresa)
                         .arg(itens_.size())
                         .arg(nomes.join(QStringLiteral(", ")), descricaoLeitor()));
            return true;
        } catch (const std::exception& e) {
            falha(item, QStringLiteral("o registro não pôde ser lido: %1").arg(primeiraLinha(QString::fromUtf8(e.what()))));
            return false;
        }
    }

    QString descricaoLeitor() const
    {
        const QString tipo = estacao_.TipoLeitor.trimmed().toUpper();
        if (tipo == QStringLiteral("S"))
            return QStringLiteral("serial em ") + estacao_.PortaComunicacaoLeitor;
        if (tipo == QStringLiteral("L"))
            return QStringLiteral("USB de teclado");
        return QStringLiteral("nenhum");
    }

    // ---- the port map ------------------------------------------------------------------------
    void verificaMapaPortas()
    {
        const QString item = QStringLiteral("Mapa de portas");
        const QString env = qEnvironmentVariable("KORVA_PORTAS");
        // A variable that names a missing file fails at once, before any map file is looked for.
        if (!env.isEmpty() && !QFileInfo::exists(env)) {
            falha(item, QStringLiteral("KORVA_PORTAS indica %1, que não existe — crie o arquivo ou corrija a variável").arg(env));
            return;
        }
        const QString arquivo = devices::ArquivoMapaPortas();
        if (arquivo.isEmpty()) {
            // Without a map, COM1 is /dev/ttyS0 and LPT1 is /dev/lp0.
            ok(item, QStringLiteral("sem arquivo de portas: COMn é /dev/ttyS(n-1), LPTn é /dev/lp(n-1)"));
            return;
        }
        bool lido = false;
        const auto lista = devices::EntradasMapaPortas(arquivo, &lido);
        if (!lido) {
            falha(item, QStringLiteral("%1 não pode ser lido — confira as permissões do arquivo").arg(arquivo));
            return;
        }
        QStringList faltam;
        int entradas = 0;
        for (const auto& [nome, valor] : lista) {
            ++entradas;
            if (labels::EhImpressoraRede(valor))
                continue; // a network printer: reached by the printer's check when the station uses it
            // A bare name is taken under /dev ("ttyUSB0" is "/dev/ttyUSB0"); a value with a slash
            // is used as written.
            const QString caminho = valor.contains(u'/') ? valor : QStringLiteral("/dev/") + valor;
            if (!QFileInfo::exists(caminho))
                faltam << QStringLiteral("%1=%2").arg(nome, valor);
        }
        if (faltam.isEmpty())
            ok(item, QStringLiteral("%1: %2 entrada(s), todas existem").arg(arquivo).arg(entradas));
        else
            falha(item, QStringLiteral("%1: %2 não existe — ligue o dispositivo, confira a regra do udev "
                                       "(/etc/udev/rules.d) ou corrija o arquivo")
                            .arg(arquivo, faltam.join(QStringLiteral(", "))));
    }

    // ---- scales ------------------------------------------------------------------------------
    void verificaBalanca(const TParametrizacaoPeriferico& r, const QString& descricao)
    {
        QString item = QStringLiteral("Balança %1").arg(r.id_parametro_balanca_item.toInt());
        if (!descricao.isEmpty())
            item += QStringLiteral(" (%1)").arg(descricao);
        const bool rede = r.balancaComunicacao.trimmed().toUpper() == QStringLiteral("I");
        // Serial items of a station marked without serial ports pass without opening anything;
        // network scales are still read.
        if (!rede && r.TerminalSemPortaSerial != 0) {
            ok(item, QStringLiteral("a estação não abre portas seriais de balança (TERMINAL_SEM_PORTA_SERIAL)"));
            return;
        }
        if (rede && (r.balancaIP.trimmed().isEmpty() || r.balancaIpPorta <= 0)) {
            falha(item, QStringLiteral("balança de rede sem IP ou porta — preencha IP e IP_PORTA do item"));
            return;
        }
        if (!rede && r.PortaComunicacao.trimmed().isEmpty()) {
            falha(item, QStringLiteral("sem porta serial — preencha PORTA do item ou da estação"));
            return;
        }
        // as the scale's session reads it: the generic routine parses, a fixed model is framed here
        const bool generica = r.TipoRotinaBalanca.isEmpty() || r.TipoRotinaBalanca == u"G";
        if (generica && (r.PosicoesInicioPeso <= 0 || r.TamanhoString <= 0)) {
            falha(item, QStringLiteral("sem a posição ou o tamanho do peso no pacote — preencha POSICOES_PESO e "
                                       "TAMANHO_STRING (korva-station balanca mostra os pacotes)"));
            return;
        }

        // At least five packets, or two more than the repetitions the session needs for stability:
        // QuantidadeVerificacaoPeso 4 asks for 6, 1 asks for 5.
        const int bastam = qMax(5, r.QuantidadeVerificacaoPeso + 2);
        const ColetaBalanca c = ColetaPacotesBalanca(r, o_.msBalanca, [bastam](const QList<devices::LeituraBalanca>& p) {
            return p.size() >= bastam;
        });
        // The place is appended only after reading, since ColetaPacotesBalanca is what resolves
        // it.
        item += QStringLiteral(" em ") + c.onde;
        if (!c.falhaPorta.isEmpty()) {
            falha(item, rede ? QStringLiteral("não conecta (%1) — confira o IP e a porta do item e se a balança está "
                                              "ligada na rede").arg(c.falhaPorta)
                             : QStringLiteral("a porta não abre (%1) — confira o mapa de portas, o cabo e se outro "
                                              "programa usa a porta").arg(c.falhaPorta));
            return;
        }
        // Seconds for the messages: 8000 ms gives 8.
        const double segundos = o_.msBalanca / 1000.0;
        if (c.leituras.isEmpty()) {
            falha(item, QStringLiteral("nenhum pacote em %1 s — confira se a balança está ligada, o cabo e a "
                                       "velocidade (%2 bps)%3")
                            .arg(segundos)
                            .arg(r.BitsSegundos)
                            .arg(r.protocoloBalancaPrix == 1 ? QStringLiteral(" e o comando de leitura") : QString()));
            return;
        }
        if (generica)
            analisaGenerica(item, r, c.leituras);
        else
            analisaModeloFixo(item, r, c.leituras);
    }

    void analisaGenerica(const QString& item, const TParametrizacaoPeriferico& r, const QList<devices::LeituraBalanca>& pacotes)
    {
        int legiveis = 0;
        int estaveis = 0;
        double peso = 0;
        QString exemplo;
        QString campoComCasas;
        for (const devices::LeituraBalanca& l : pacotes) {
            QString limpo = l.texto;
            limpo.remove(u'\r').remove(u'\n');
            // Positions are 1-based and counted after CR and LF are removed: PosicoesInicioPeso 3
            // and TamanhoString 7 take characters 3 to 9.
            const QString campo = limpo.mid(r.PosicoesInicioPeso - 1, r.TamanhoString);
            QString digitos = campo;
            digitos.remove(u',').remove(u'.').remove(u' ');
            // A packet counts only when the session processed it and its field, without separators
            // and spaces, is non-empty and unchanged by SomenteDigitos.
            const bool legivel = l.processada && !digitos.isEmpty() && devices::SomenteDigitos(digitos) == digitos;
            // The example shown in messages is the last packet, readable or not.
            exemplo = l.texto;
            if (!legivel)
                continue;
            ++legiveis;
            // The weight reported is that of the last readable packet.
            peso = l.peso;
            if (l.estavel)
                ++estaveis;
            // The last readable field that shows a separator is kept to compare its decimals with
            // the configuration.
            if (CasasVisiveis(campo) >= 0)
                campoComCasas = campo;
        }
        const QString visto = QStringLiteral("\"") + devices::EscapaTexto(exemplo) + QStringLiteral("\"");
        if (legiveis == 0) {
            falha(item, QStringLiteral("%1 pacote(s), nenhum com um peso nas posições %2 a %3 (%4) — confira "
                                       "POSICOES_PESO e TAMANHO_STRING")
                            .arg(pacotes.size())
                            .arg(r.PosicoesInicioPeso)
                            .arg(r.PosicoesInicioPeso + r.TamanhoString - 1)
                            .arg(visto));
            return;
        }
        // Checked before stability, so a wrong scale factor is reported first: a field " 12.345"
        // shows 3 decimals, and with NUMERO_DECIMAIS 2 the item fails asking for 3.
        if (!campoComCasas.isEmpty() && CasasVisiveis(campoComCasas) != r.NumeroDecimais) {
            falha(item, QStringLiteral("a balança mostra %1 casa(s) decimal(is) (\"%2\") e a estação lê %3 "
                                       "(NUMERO_DECIMAIS): o peso sairia %4 — corrija NUMERO_DECIMAIS para %1")
                            .arg(CasasVisiveis(campoComCasas))
                            .arg(campoComCasas.trimmed())
                            .arg(r.NumeroDecimais)
                            .arg(peso3(peso)));
            return;
        }
        if (estaveis == 0) {
            falha(item, QStringLiteral("%1 pacote(s), peso %2, nenhuma leitura estável — deixe a balança parada; "
                                       "confira a marca de estável (CARACTER_ESTAB \"%3\" na posição %4) ou as "
                                       "repetições (QUANTIDADE_VERIFICACAO_PESO %5) (%6)")
                            .arg(pacotes.size())
                            .arg(peso3(peso), r.CaracterEstab)
                            .arg(r.PosicoesInicioEstab)
                            .arg(r.QuantidadeVerificacaoPeso)
                            .arg(visto));
            return;
        }
        ok(item, QStringLiteral("%1 pacote(s), %2 kg, %3 estável(is) — confira o peso no mostrador da balança")
                     .arg(pacotes.size())
                     .arg(peso3(peso))
                     .arg(estaveis));
    }

    void analisaModeloFixo(const QString& item, const TParametrizacaoPeriferico& r, const QList<devices::LeituraBalanca>& pacotes)
    {
        int quadros = 0;
        int estaveis = 0;
        double peso = 0;
        for (const devices::LeituraBalanca& p : pacotes) {
            // The fixed model's frame is extracted from the raw text; packets that are not a frame
            // or whose weight is not a number are skipped.
            const devices::LeituraModelo l = devices::ExtraiLeituraFixa(
                p.texto, r.Balanca, r.CaracterInicio, r.CaracterFim, r.PosicoesInicioEstab, r.PosicoesInicioPeso, r.TamanhoString);
            bool lido = false;
            const double x = l.peso.trimmed().toDouble(&lido);
            if (!l.quadro || !lido)
                continue;
            ++quadros;
            // The weight is a whole number scaled by the decimals: "012345" with NumeroDecimais 3
            // gives 12.345.
            peso = x / std::pow(10.0, r.NumeroDecimais);
            if (l.marca == r.CaracterEstab)
                ++estaveis;
        }
        if (quadros == 0) {
            falha(item, QStringLiteral("%1 pacote(s), nenhum no formato %2 (\"%3\") — confira o modelo da balança e "
                                       "INICIO_STRING/FIM_STRING")
                            .arg(pacotes.size())
                            .arg(r.Balanca, devices::EscapaTexto(pacotes.last().texto)));
            return;
        }
        if (estaveis == 0) {
            falha(item, QStringLiteral("%1 pacote(s) %2, peso %3, nenhuma leitura estável — deixe a balança parada; "
                                       "confira CARACTER_ESTAB")
                            .arg(quadros)
                            .arg(r.Balanca, peso3(peso)));
            return;
        }
        ok(item, QStringLiteral("%1 pacote(s) %2, %3 kg, %4 estável(is) — confira o peso no mostrador da balança")
                     .arg(quadros)
                     .arg(r.Balanca, peso3(peso))
                     .arg(estaveis));
    }

    // ---- the reader --------------------------------------------------------------------------
    void verificaLeitor()
    {
        QString item = QStringLiteral("Leitor");
        const QString tipo = estacao_.TipoLeitor.trimmed().toUpper();
        // Any type other than "S" or "L" is a station without a reader.
        if (tipo != QStringLiteral("S") && tipo != QStringLiteral("L")) {
            ok(item, QStringLiteral("a estação não tem leitor (TIPO_LEITOR vazio)"));
            return;
        }
        if (tipo == QStringLiteral("S") && estacao_.PortaComunicacaoLeitor.trimmed().isEmpty()) {
            falha(item, QStringLiteral("leitor serial sem porta — preencha PORTA_LEITOR da estação"));
            return;
        }
        const double segundos = o_.msLeitor / 1000.0;
        // The instruction reaches the technician only when the caller gave a callback, and only
        // once the reader listens.
        const ColetaLeitor c = LeCodigoLeitor(estacao_, o_.msLeitor, [&](const QString& onde) {
            if (o_.instrucao)
                o_.instrucao(QStringLiteral("Leia uma etiqueta qualquer no leitor (%1) em até %2 s...").arg(onde).arg(segundos));
        });
        item += QStringLiteral(" em ") + c.onde;
        if (!c.falhaPorta.isEmpty()) {
            falha(item, QStringLiteral("a porta não abre (%1) — confira o mapa de portas, o cabo e se outro programa "
                                       "usa a porta").arg(c.falhaPorta));
            return;
        }
        if (c.codigo.isEmpty()) {
            falha(item, QStringLiteral("nenhum código em %1 s — confira se o leitor está ligado e o fim do código "
                                       "(STRING_FIM_LEITOR \"%2\", velocidade %3 bps)")
                            .arg(segundos)
                            .arg(devices::EscapaTexto(estacao_.StringFimLeitor))
                            .arg(estacao_.BitsSegundosLeitor));
            return;
        }
        ok(item, QStringLiteral("código lido: %1").arg(devices::EscapaTexto(c.codigo)));
    }

    // ---- the label printer -------------------------------------------------------------------
    void verificaImpressora()
    {
        QString origem = QStringLiteral("--impressora");
        // An explicit printer wins; otherwise the screen's configuration is read and `origem` says
        // which file answered.
        const QString porta = o_.impressora.isEmpty() ? PortaImpressoraDaTela(o_.pasta, &origem) : o_.impressora;
        const QString item = QStringLiteral("Impressora %1").arg(porta);
        QString onde;
        const QString erro = abrePortaImpressora(porta, &onde);
        if (!erro.isEmpty()) {
            falha(item, QStringLiteral("%1 (%2) — %3").arg(onde, origem, erro));
            return;
        }
        ok(item, QStringLiteral("%1 abre (%2)").arg(onde, origem));
        if (o_.layoutTeste > 0)
            imprimeTeste(porta);
    }

    // "" when the port opens; otherwise what is wrong and what to do.
    QString abrePortaImpressora(const QString& porta, QString* onde)
    {
        const QString maiuscula = porta.toUpper();
        // Matched in any case; it passes when some CUPS destination, listed within the sending
        // limit, has "GENERIC" in its name, in any case.
        if (maiuscula == QStringLiteral("GENERIC")) {
            *onde = QStringLiteral("fila do CUPS com \"GENERIC\" no nome");
            for (const QString& d : labels::cups::Destinos(labels::LimiteEnvioMs()))
                if (d.contains(QStringLiteral("GENERIC"), Qt::CaseInsensitive)) {
                    *onde = QStringLiteral("fila %1 do CUPS").arg(d);
                    return {};
                }
            return QStringLiteral("o CUPS não tem essa fila — crie uma fila RAW com GENERIC no nome (lpadmin)");
        }
        // Matched exactly; it passes when CUPS has a current default printer.
        if (porta == QStringLiteral("TSPRN")) {
            const QString atual = labels::ImpressoraAtual();
            *onde = atual.isEmpty() ? QStringLiteral("impressora padrão do CUPS") : QStringLiteral("fila %1 do CUPS").arg(atual);
            return atual.isEmpty() ? QStringLiteral("não há impressora padrão — defina uma (lpoptions -d)") : QString();
        }
        QString destino = porta;
        // A device name such as COMn or LPTn goes through the port map, whose entry may itself be
        // a network printer.
        if (labels::EhNomeDispositivo(porta))
            destino = devices::CaminhoPorta(porta);
        QString host;
        quint16 tcp = 0;
        if (labels::EhImpressoraRede(destino, &host, &tcp)) {
            *onde = destino == porta ? QStringLiteral("impressora de rede") : QStringLiteral("impressora de rede %1").arg(destino);
            QTcpSocket s;
            s.connectToHost(host, tcp);
            // Connects within the sending limit and aborts; nothing is sent to the printer.
            if (!s.waitForConnected(labels::LimiteEnvioMs()))
                return QStringLiteral("não conecta (%1) — confira se a impressora está ligada, o endereço e a porta "
                                      "(9100 na maioria)").arg(s.errorString());
            s.abort();
            return {};
        }
        *onde = destino;
        const QByteArray caminho = QFile::encodeName(destino);
        // Opened write-only and without waiting, so a device that is not ready does not block the
        // check, and without becoming the controlling terminal; it is closed at once with nothing
        // written.
        const int fd = ::open(caminho.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // errno is saved before the calls below can change it.
            const int e = errno;
            if (e == ENOENT && !labels::EhNomeDispositivo(porta) && QFileInfo(QFileInfo(destino).path()).isWritable())
                return {}; // a file the label is written to: created at the first label
            const QString motivo = QString::fromLocal8Bit(std::strerror(e));
            // A permission error gets the group hint; every other error gets the cable and map
            // hint.
            if (e == EACCES)
                return QStringLiteral("sem permissão (%1) — ponha o login da estação no grupo do dispositivo "
                                      "(adduser LOGIN lp)").arg(motivo);
            return QStringLiteral("não abre (%1) — ligue a impressora, confira o cabo e o mapa de portas").arg(motivo);
        }
        ::close(fd);
        return {};
    }

    void imprimeTeste(const QString& porta)
    {
        const QString item = QStringLiteral("Etiqueta de teste");
        try {
            labels::TParametrosEtiquetaList lista;
            QString caixa;
            // Uses the box given by the option, or the newest box when none is given.
            if (!ParametrosDaCaixa(banco_, o_.caixaTeste, lista, &caixa)) {
                falha(item, o_.caixaTeste.isEmpty()
                                ? QStringLiteral("não há caixa no estoque para a etiqueta — indique uma com --caixa")
                                : QStringLiteral("a caixa %1 não existe — indique outra com --caixa").arg(o_.caixaTeste));
                return;
            }
            const QString resolucao = ResolucaoEstacao(banco_, o_.estacao);
            labels::OpcoesLayout op;
            op.estacao = o_.estacao;
            op.marcaUso = false; // a test label is no label of the production
            int etiquetas = 0;
            // Each ZPL produced is sent to the same port and counted; no send means the layout's
            // SQL gave no label for this box.
            op.envia = [&](const QString& zpl) {
                labels::EnviaImpressora(zpl, porta);
                ++etiquetas;
            };
            lista.ImprimeLayout(banco_, porta, QString(), resolucao, o_.layoutTeste, op);
            if (etiquetas == 0) {
                falha(item, QStringLiteral("o layout %1 não deu etiqueta para a caixa %2 — confira o SQL do layout")
                                .arg(o_.layoutTeste)
                                .arg(caixa));
                return;
            }
            ok(item, QStringLiteral("layout %1, caixa %2, resolução %3, enviada a %4 — confira a etiqueta impressa")
                         .arg(o_.layoutTeste)
                         .arg(caixa, resolucao, porta));
        } catch (const std::exception& e) {
            // Errors from the box query, the layout or the sending all end as one failing line.
            falha(item, QStringLiteral("não impressa: %1").arg(QString::fromUtf8(e.what()).simplified()));
        }
    }

    OpcoesVerificacao o_;
    std::function<void(const Linha&)> saida_;
    db::Database banco_;
    QString usuario_;
    TParametrizacaoPeriferico estacao_;
    QList<TParametrizacaoPeriferico> itens_;
    QStringList descricoes_;
    QList<Linha> linhas_;
};

} // namespace

// One Verificador per call: the lines are returned and also passed, one by one, to `linha` when
// given.
QList<Linha> VerificaEstacao(const OpcoesVerificacao& opcoes, const std::function<void(const Linha&)>& linha)
{
    Verificador v(opcoes, linha);
    return v.executa();
}

} // namespace estacao
