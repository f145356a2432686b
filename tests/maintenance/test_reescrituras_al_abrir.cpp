// The one-time rewrites of stored data at a company's opening, stopped half-way by a statement
// the database refuses or by a kill of the program: nothing of the run is kept, neither the
// rewritten rows nor the lines nor the mark, and the next opening does the whole rewrite once.
// On SQLite and PostgreSQL.
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "maintenance/AjustesEmpresasNomina.h"
#include "maintenance/MataEnPaso.h"
#include "maintenance/SeleccionesGuardadas.h"
#include "maintenance/test_respaldo_esquema.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// The child: opens the company named by its environment and runs one rewrite; the first box the
// rewrite asks (a statement refused inside its transaction) kills it there, as kill -9 does.
TEST(DISABLED_ReescrituraHija, Corre)
{
    kvtest::registraTodasLasAreas();
    nConnection c;
    ASSERT_NO_FATAL_FAILURE(kvtest::abreDestinoHija(c));
    kv::setCompanyConnection(&c);
    const QString marca = qEnvironmentVariable("KV_MATA_MARCA");
    kv::setMsgBoxAnswerer([marca](const QString&, int, const QString&) {
        QFile(marca).open(QIODevice::WriteOnly);
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    if (qEnvironmentVariable("KV_MATA_OPERACION") == QLatin1String("selecciones"))
        kv::maintenance::AsientaSelecciones(c);
    else
        kv::maintenance::AsientaAjustesEmpresasNomina(c);
    kv::setMsgBoxAnswerer(nullptr);
    kv::setCompanyConnection(nullptr);
}

namespace {

using kv::maintenance::AsientaAjustesEmpresasNomina;
using kv::maintenance::AsientaSelecciones;

class ReescriturasAlAbrir : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void exec(const QString& sql)
    {
        ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
    }
    void pon(const char* clave, const char* valor)
    {
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QString::fromLatin1(clave), QString::fromLatin1(valor)));
    }
    // The company as an earlier version left it, for both rewrites.
    void deAntes()
    {
        exec(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0"));
        exec(QStringLiteral("DELETE FROM [Registros MEMO]"));
        pon("BLOQEMPLEA", "7,");
        pon("03EMPNOMIS", "1,2,");
        pon("05EMPCONCS", "11");
        pon("07EMPCONCF", "43");
        pon("EMPCONCF07", "40");
        pon("105EMPCONCF", "51");
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IEXT_DEP"), QStringLiteral("0,3,")));
        exec(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET NOMINA_FILTRO = '2, ', PERMISO_FILTRO = '10-20,' WHERE USUARIO_ID = 5"));
    }
    // Everything either rewrite reads or writes; the date of a line masked.
    QStringList guardado()
    {
        static const QRegularExpression fecha(QStringLiteral("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}"));
        QStringList l;
        const auto lee = [&](const char* sql) {
            for (nRecordset rs = cnn().open(QString::fromLatin1(sql)); !rs.eof(); rs.moveNext())
                l << QString(rs.value(0).toString() + QLatin1Char('=') + rs.value(1).toString()).replace(fecha, QStringLiteral("#"));
        };
        lee("SELECT CLAVE, VALOR FROM REGISTRO WHERE USUARIO = 0 ORDER BY CLAVE");
        lee("SELECT CLAVE, VALOR FROM [Registros MEMO] ORDER BY CLAVE");
        lee("SELECT ID, VALOR FROM [Configuracion de Empresa] WHERE ID LIKE 'IEXT%' ORDER BY ID");
        lee("SELECT NOMINA_FILTRO, PERMISO_FILTRO FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 5");
        return l;
    }
    // A statement on the table refused where the row meets the condition (NEW. or OLD. columns,
    // lower case); undone by the returned statements.
    QStringList rechaza(const char* operacion, const char* tabla, const char* condicion)
    {
        const QString op = QString::fromLatin1(operacion), t = QString::fromLatin1(tabla), cond = QString::fromLatin1(condicion);
        if (db().engine() == kvtest::Engine::Sqlite) {
            exec(QStringLiteral("CREATE TRIGGER trrechaza BEFORE %1 ON [%2] WHEN %3 BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(op, t, cond));
            return {QStringLiteral("DROP TRIGGER trrechaza")};
        }
        exec(QStringLiteral("CREATE FUNCTION trrechaza() RETURNS trigger AS $$ BEGIN IF %1 THEN RAISE EXCEPTION 'rechazado'; END IF; "
                            "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                 .arg(cond));
        exec(QStringLiteral("CREATE TRIGGER trrechaza BEFORE %1 ON \"%2\" FOR EACH ROW EXECUTE FUNCTION trrechaza()").arg(op, t.toLower()));
        return {QStringLiteral("DROP TRIGGER trrechaza ON \"%1\"").arg(t.toLower()), QStringLiteral("DROP FUNCTION trrechaza()")};
    }
};

TEST_P(ReescriturasAlAbrir, StoppedHalfWayKeepsNothingAndTheNextOpeningDoesItAll)
{
    kvtest::usuariosConDerechos(cnn());
    struct Caso {
        const char* que;
        QStringList (*reescribe)(nConnection&);
        const char* operacion;
        const char* tabla;
        const char* condicion; // empty: a read fails, the users' filter column gone meanwhile
    };
    const Caso casos[] = {
        {"selecciones: un filtro de usuario", AsientaSelecciones, "UPDATE", "USUARIOS DERECHOS", "NEW.usuario_id = 5"},
        {"selecciones: las líneas", AsientaSelecciones, "INSERT", "Registros MEMO", "NEW.clave = 'SELECCIONES'"},
        {"selecciones: la marca", AsientaSelecciones, "INSERT", "REGISTRO", "NEW.clave = 'SELECCIONES'"},
        {"selecciones: la lectura de los usuarios", AsientaSelecciones, "", "USUARIOS DERECHOS", ""},
        {"empresas: borrar una clave vieja", AsientaAjustesEmpresasNomina, "DELETE", "REGISTRO", "OLD.clave = '07EMPCONCF'"},
        {"empresas: una clave nueva", AsientaAjustesEmpresasNomina, "INSERT", "REGISTRO", "NEW.clave = 'EMPCONCF_105'"},
        {"empresas: las líneas", AsientaAjustesEmpresasNomina, "INSERT", "Registros MEMO", "NEW.clave = 'AJUSTESEMPNOM'"},
        {"empresas: la marca", AsientaAjustesEmpresasNomina, "INSERT", "REGISTRO", "NEW.clave = 'AJUSTESEMPNOM'"},
    };
    // What each rewrite leaves when nothing stops it.
    QHash<QStringList (*)(nConnection&), QStringList> hecho;
    for (const Caso& c : casos) {
        if (hecho.contains(c.reescribe)) continue;
        deAntes();
        ASSERT_FALSE(c.reescribe(cnn()).isEmpty()) << c.que;
        hecho[c.reescribe] = guardado();
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        deAntes();
        const QStringList antes = guardado();
        boxes().clear();
        QStringList deshace;
        const bool lectura = !*c.condicion;
        if (lectura) {
            exec(QStringLiteral("ALTER TABLE [USUARIOS DERECHOS] RENAME COLUMN PERMISO_FILTRO TO PERMISO_FILTRO_X"));
            deshace << QStringLiteral("ALTER TABLE [USUARIOS DERECHOS] RENAME COLUMN PERMISO_FILTRO_X TO PERMISO_FILTRO");
        } else {
            deshace = rechaza(c.operacion, c.tabla, c.condicion);
        }
        EXPECT_TRUE(c.reescribe(cnn()).isEmpty());
        EXPECT_FALSE(boxes().prompts().isEmpty()) << "the failure is told";
        for (const QString& s : deshace) exec(s);
        EXPECT_EQ(guardado(), antes) << "nothing of the stopped run is kept";

        EXPECT_FALSE(c.reescribe(cnn()).isEmpty()) << "the next opening does it";
        EXPECT_EQ(guardado(), hecho[c.reescribe]);
        EXPECT_TRUE(c.reescribe(cnn()).isEmpty()) << "and only once";
    }
}

// The program killed inside the rewrite's transaction, with rows already rewritten (and, at the
// mark, the lines kept too): the next opening finds the data as it was, does it all, and only once.
TEST_P(ReescriturasAlAbrir, KilledInsideTheRewriteTheNextOpeningDoesItOnce)
{
    kvtest::usuariosConDerechos(cnn());
    struct Caso {
        const char* que;
        const char* operacion; // the child's rewrite
        QStringList (*reescribe)(nConnection&);
        const char* sentencia;
        const char* tabla;
        const char* condicion;
    };
    const Caso casos[] = {
        {"selecciones: un filtro de usuario", "selecciones", AsientaSelecciones, "UPDATE", "USUARIOS DERECHOS", "NEW.usuario_id = 5"},
        {"selecciones: la marca", "selecciones", AsientaSelecciones, "INSERT", "REGISTRO", "NEW.clave = 'SELECCIONES'"},
        {"empresas: una clave nueva", "empresas", AsientaAjustesEmpresasNomina, "INSERT", "REGISTRO", "NEW.clave = 'EMPCONCF_105'"},
        {"empresas: la marca", "empresas", AsientaAjustesEmpresasNomina, "INSERT", "REGISTRO", "NEW.clave = 'AJUSTESEMPNOM'"},
    };
    const bool sqlite = db().engine() == kvtest::Engine::Sqlite;
    const QString base = sqlite ? cnn().databaseName() : cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    const QString marca = temporal.filePath(QStringLiteral("muerta"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        deAntes();
        const QStringList antes = guardado();
        ASSERT_FALSE(c.reescribe(cnn()).isEmpty());
        const QStringList hecho = guardado();
        deAntes();

        const QStringList deshace = rechaza(c.sentencia, c.tabla, c.condicion);
        QString salida;
        EXPECT_TRUE(kvtest::correYMataEn(QStringLiteral("DISABLED_ReescrituraHija.Corre"), QStringLiteral("-"), marca,
                                         {{QStringLiteral("KV_HIJA_DESTINO"), base},
                                          {QStringLiteral("KV_HIJA_PG"), sqlite ? QString() : QStringLiteral("1")},
                                          {QStringLiteral("KV_MATA_OPERACION"), QString::fromLatin1(c.operacion)}},
                                         &salida))
            << "killed inside the rewrite\n"
            << salida.toStdString();
        for (const QString& s : deshace) exec(s);
        EXPECT_EQ(guardado(), antes) << "nothing of the killed run is kept";

        EXPECT_FALSE(c.reescribe(cnn()).isEmpty()) << "the next opening does it";
        EXPECT_EQ(guardado(), hecho);
        EXPECT_TRUE(c.reescribe(cnn()).isEmpty()) << "and only once";
        EXPECT_EQ(guardado(), hecho);
    }
}

} // namespace

KV_DB_TEST_SUITE(ReescriturasAlAbrir);
