#include "controls/nNavigation.h"
#include "core/DataFolder.h"
#include "core/GlobalesArchivos.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/TableRights.h"
#include "common/LectoresExternos.h"
#include "core/XlsxReader.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "controls/nLabel.h"
#include "maintenance/ConsultaSql.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/UT_CONSQL.h"
#include "test_respaldo_esquema.h"
#include "common/Foto.h"
#include "tests/common/PdfText.h"
#include "tests/common/TestDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <thread>

using kv::maintenance::ColumnaConsulta;
using kv::maintenance::ConsultaSql;
using kv::maintenance::TipoColumnaSql;
using kvtest::Engine;

namespace {

TEST(ConsolaColumnas, AnchoYFormatoPorTipo)
{
    struct Caso {
        const char* nombre;
        TipoColumnaSql tipo;
        int tamano;
        int ancho;
        const char* formato;
    };
    const Caso casos[] = {
        {"CLAVE", TipoColumnaSql::Texto, 2, 8, "@"},       // 5 + 3, raised to the name's length + 3
        {"X", TipoColumnaSql::Texto, 2, 8, "@"},           // at least 5 characters
        {"NOMBRE", TipoColumnaSql::Texto, 100, 43, "@"},   // at most 40
        {"A", TipoColumnaSql::Texto, 20, 23, "@"},
        {"NTRAB", TipoColumnaSql::Entero, 0, 12, ""},
        {"FECHA", TipoColumnaSql::Fecha, 0, 13, "dd/mm/yyyy"},
        {"SUELDO", TipoColumnaSql::Numero, 0, 15, "#,##0.00"},
        {"NOTAS", TipoColumnaSql::Memo, 0, 15, ""},
        {"UNA_COLUMNA_MUY_LARGA", TipoColumnaSql::Entero, 0, 24, ""},
    };
    for (const Caso& c : casos) {
        const ColumnaConsulta col = kv::maintenance::columnaConsulta(QString::fromLatin1(c.nombre), c.tipo, c.tamano);
        EXPECT_EQ(col.ancho, c.ancho) << c.nombre;
        EXPECT_EQ(col.formatoExcel, QString::fromLatin1(c.formato)) << c.nombre;
    }
}

TEST(ConsolaColumnas, CeldasPorTipo)
{
    const auto col = [](TipoColumnaSql t, int n = 0) { return kv::maintenance::columnaConsulta(QStringLiteral("C"), t, n); };
    struct Caso {
        ColumnaConsulta col;
        QVariant valor;
        QString celda;
    };
    const Caso casos[] = {
        {col(TipoColumnaSql::Numero), 1234567.5, QStringLiteral("1,234,567.50   ")},
        // A number wider than its column is never cut.
        {col(TipoColumnaSql::Numero), 1000000000.0, QStringLiteral("1,000,000,000.00   ")},
        {col(TipoColumnaSql::Entero), 123456, QStringLiteral("123,456.00   ")},
        {col(TipoColumnaSql::Entero), qlonglong(400000000), QStringLiteral("400,000,000.00   ")},
        {col(TipoColumnaSql::Entero), 42, QStringLiteral("    42.00   ")},
        {col(TipoColumnaSql::Entero), QVariant(), QStringLiteral("            ")},
        {col(TipoColumnaSql::Fecha), QDate(2026, 3, 5), QStringLiteral("05/03/2026   ")},
        {col(TipoColumnaSql::Fecha), QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("05/03/2026   ")},
        {col(TipoColumnaSql::Fecha), QDate(1899, 12, 30), QStringLiteral("             ")},
        {col(TipoColumnaSql::Fecha), QDate(1900, 12, 31), QStringLiteral("             ")},
        {col(TipoColumnaSql::Fecha), QDate(1901, 1, 1), QStringLiteral("01/01/1901   ")},
        {col(TipoColumnaSql::Texto, 2), QStringLiteral("ABCDEFG"), QStringLiteral("ABCDE   ")},
        {col(TipoColumnaSql::Memo), QStringLiteral("uno\ndos tres cuatro"), QStringLiteral("uno dos tres   ")},
    };
    for (const Caso& c : casos) EXPECT_EQ(kv::maintenance::celdaConsulta(c.col, c.valor), c.celda) << c.valor.toString().toStdString();
}

TEST(ConsolaColumnas, EncabezadoAlineaLosNumeros)
{
    const QList<ColumnaConsulta> cols = {kv::maintenance::columnaConsulta(QStringLiteral("Clave"), TipoColumnaSql::Texto, 2),
                                         kv::maintenance::columnaConsulta(QStringLiteral("ntrab"), TipoColumnaSql::Entero)};
    const QStringList e = kv::maintenance::encabezadoConsulta(cols);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0], QStringLiteral("CLAVE   ") + QStringLiteral("    NTRAB   "));
    EXPECT_EQ(e[1], QStringLiteral("-----   ") + QStringLiteral("---------   "));
}

class ConsolaSqlTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The company's user may not make the console's server user: the test server's
        // administrator answers when the console asks for one.
        if (GetParam() == Engine::Postgres && !kvtest::adminAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG_ADMIN no está definido";
        m_admin = std::make_unique<kvtest::AdminAnswerer>();
        ASSERT_TRUE(m_home.isValid());
        m_homeAnterior = qgetenv("KRONVALE_HOME");
        qputenv("KRONVALE_HOME", QFile::encodeName(m_home.path()));
        kvtest::usuariosConDerechos(cnn());
        ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET MENUS = 'REP_ASISTENCIA|UT_CONSQL' WHERE USUARIO_ID = 5")), 1);
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        m_reloj = ConsultaSql::reloj();
        sPrinter::setPreviewHandler([](sPrinter&) {});
        Globales::setAbreConSistemaHook([this](const QString& f) {
            m_abiertos << f;
            return true;
        });
        m_programa = ConsultaSql::programaParaLibro();
        ConsultaSql::programaParaLibro() = [](const QString&) { return true; };
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            borraRolConsola();
            Usuario().USUARIO_CLOSE();
            ConsultaSql::reloj() = m_reloj;
            Globales::setAbreConSistemaHook({});
            ConsultaSql::programaParaLibro() = m_programa;
            sPrinter::setPreviewHandler({});
            qputenv("KRONVALE_HOME", m_homeAnterior);
            m_admin.reset();
        }
        kvtest::DbTest::TearDown();
    }
    long auditadas() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL]")).toInt(); }
    // The console's server role goes with the test's schema (roles belong to the whole server).
    void borraRolConsola()
    {
        if (GetParam() != Engine::Postgres) return;
        const QString rol = kv::maintenance::rolConsola(cnn());
        if (!cnn().scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {rol}).isValid()) return;
        const QString esquema = cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
        cnn().execute(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM \"%2\"; REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM \"%2\"; "
                                     "REVOKE ALL ON SCHEMA %1 FROM \"%2\"").arg(esquema, rol));
        // The console's session may still be leaving the server with its temporary objects.
        auto admin = kvtest::openAdmin();
        ASSERT_TRUE(admin);
        for (int i = 0; i < 50 && admin->execute(QStringLiteral("DROP ROLE \"%1\"").arg(rol)) < 0; ++i) QThread::msleep(100);
    }
    // The console role's password as the server keeps it (its administrator may read it).
    QString verificadorDelRol()
    {
        auto admin = kvtest::openAdmin();
        return admin ? admin->scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {kv::maintenance::rolConsola(cnn())})
                           .toString()
                     : QString();
    }

    QTemporaryDir m_home;
    QByteArray m_homeAnterior;
    std::unique_ptr<kvtest::AdminAnswerer> m_admin;
    QStringList m_abiertos;
    std::function<QDateTime()> m_reloj;
    std::function<bool(const QString&)> m_programa;
};

TEST_P(ConsolaSqlTest, SinFilasSeRecuerdaYLaAccionSeAudita)
{
    ConsultaSql c(cnn());
    const QString sel = QStringLiteral("SELECT * FROM REGISTRO WHERE USUARIO = -1");
    ConsultaSql::Resultado r = c.Generar(sel);
    EXPECT_TRUE(r.ejecutada);
    EXPECT_TRUE(r.conFilas);
    EXPECT_EQ(r.texto, QStringLiteral("Resultados: 0 registros encontrados"));
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("LASTSQL")), sel);
    EXPECT_EQ(auditadas(), 0);

    const QString upd = QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = 'x' WHERE USUARIO_ID IN (1, 3, 5)");
    r = c.Generar(upd);
    EXPECT_TRUE(r.ejecutada);
    EXPECT_FALSE(r.conFilas);
    EXPECT_EQ(r.texto, QStringLiteral("Resultados: 3 registros afectados"));
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("LASTSQL")), sel);
    nRecordset a = cnn().open(QStringLiteral("SELECT USUARIO_ID, DescSQL FROM [Auditoria consultas SQL]"));
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a.toLong(QStringLiteral("USUARIO_ID")), 1);
    EXPECT_EQ(a.text(QStringLiteral("DescSQL")), upd);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConsolaSqlTest, TablaDeTextoConAnchosDelEsquema)
{
    // The shared temporary folder is no place for the rows: a temporary folder that is this run's
    // own shows that the workbook never goes there.
    QTemporaryDir temporal;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporal.path().toLocal8Bit());
    const auto restaura = qScopeGuard([&] { antes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", antes); });
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, "
                                           "PERMISO_FILTRO, USUARIOBLOCK) VALUES (7, 'PEÑA', 0, '', '', '', '', 0)")),
              1);
    ConsultaSql c(cnn());
    const ConsultaSql::Resultado r = c.Generar(
        QStringLiteral("SELECT USUARIO_ID, NOMBRE, COUNT(*) AS N FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 7 GROUP BY USUARIO_ID, NOMBRE"),
        ConsultaSql::Excel);
    ASSERT_TRUE(r.ejecutada);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("Resultados: 1 registros encontrados. El libro de Excel quedó en "))) << r.texto.toStdString();
    const QStringList lineas = r.tabla.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    const QString v = lineas[2];
    EXPECT_TRUE(v.startsWith(QStringLiteral("      7.00   PEÑA"))) << v.toStdString();
    EXPECT_TRUE(v.endsWith(QStringLiteral("     1.00   "))) << v.toStdString();
    QFile f(ConsultaSql::archivoResultado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), r.tabla);

    ASSERT_EQ(m_abiertos, QStringList{r.libro});
    // In the data folder's working folder, which only this user may enter, readable by him alone.
    const QFileInfo libro(r.libro);
    EXPECT_EQ(libro.absolutePath(), QDir(m_home.path()).absoluteFilePath(QStringLiteral("trabajo")));
    EXPECT_EQ(libro.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(libro.absolutePath()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(temporal.path()).isEmpty());
    XlsxReader x(r.libro);
    EXPECT_EQ(x.value(1, 2).toString().toUpper(), QStringLiteral("NOMBRE")); // as the engine names it
    EXPECT_EQ(x.value(2, 1).toDouble(), 7.0);
    EXPECT_EQ(x.value(2, 2).toString(), QStringLiteral("PEÑA"));
    kvtest::libroComoElPropio(r.libro); // openpyxl reads the same cells

    // A second result in the same second keeps the first workbook, which may still be open.
    ConsultaSql::reloj() = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)); };
    const QString mismo = QStringLiteral("SELECT NOMBRE FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 7");
    const ConsultaSql::Resultado a = c.Generar(mismo, ConsultaSql::Excel), b = c.Generar(mismo, ConsultaSql::Excel);
    EXPECT_NE(a.libro, b.libro);
    EXPECT_TRUE(QFileInfo::exists(a.libro) && QFileInfo::exists(b.libro));
    QFile::remove(r.libro);
}

// A date column of the workbook reads day before month in any reader: 2 March 2026 as 02/03/2026.
TEST_P(ConsolaSqlTest, LibroConFechasDiaMes)
{
    ConsultaSql::reloj() = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 15, 0)); };
    ConsultaSql c(cnn());
    ASSERT_TRUE(c.GuardaAuditoriaConSQL(QStringLiteral("DELETE FROM X")));
    const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT Fecha, DescSQL FROM [Auditoria consultas SQL]"), ConsultaSql::Excel);
    ASSERT_TRUE(r.ejecutada);
    ASSERT_FALSE(r.libro.isEmpty());
    QProcess py;
    // The distribution's interpreter, where its openpyxl is.
    py.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import sys, openpyxl\n"
                                                                              "c = openpyxl.load_workbook(sys.argv[1]).active['A2']\n"
                                                                              "print(c.number_format, c.is_date, c.value.strftime('%d/%m/%Y'))"),
                                         r.libro});
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("dd/mm/yyyy True 02/03/2026"))
        << py.readAllStandardError().toStdString();
    QFile::remove(r.libro);
}

TEST_P(ConsolaSqlTest, AuditoriaGuardaTodasLasDelMismoSegundo)
{
    const QDateTime t0(QDate(2026, 5, 4), QTime(10, 0, 0));
    // The clock answers the same second every time: each statement still keeps its row, in order.
    ConsultaSql::reloj() = [&] { return t0.addMSecs(300); };
    ConsultaSql c(cnn());
    for (const char* s : {"DELETE FROM A", "DELETE FROM B", "DELETE FROM C"}) EXPECT_TRUE(c.GuardaAuditoriaConSQL(QString::fromLatin1(s)));
    EXPECT_EQ(auditadas(), 3);
    QStringList orden;
    for (nRecordset a = cnn().open(QStringLiteral("SELECT Fecha, DescSQL FROM [Auditoria consultas SQL] ORDER BY Fecha")); !a.eof(); a.moveNext())
        orden << a.toDateTime(QStringLiteral("Fecha")).toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + a.text(QStringLiteral("DescSQL"));
    EXPECT_EQ(orden, QStringList({QStringLiteral("10:00:00 DELETE FROM A"), QStringLiteral("10:00:01 DELETE FROM B"),
                                  QStringLiteral("10:00:02 DELETE FROM C")}));
    // Another user's row of that second is his own.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    EXPECT_TRUE(c.GuardaAuditoriaConSQL(QStringLiteral("DELETE FROM D")));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL] WHERE USUARIO_ID = 3 AND Fecha = ?"), {t0}).toInt(), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST(ConsolaSentencias, UnPuntoYComaSoloSeparaFueraDeTextosYComentarios)
{
    const struct {
        const char* sql;
        int n;
    } casos[] = {
        {"", 0},
        {" ;; ", 0},
        {"SELECT 1", 1},
        {"SELECT 1;", 1},
        {"SELECT 1; -- fin\n", 1},
        {"SELECT 1; /* fin */", 1},
        {"SELECT 1; DELETE FROM X", 2},
        {"(SELECT 1); UPDATE X SET A = 1", 2},
        {"SELECT 1;;DELETE FROM X;", 2},
        {"SELECT 'a;b'", 1},
        {"SELECT 'it''s; x' FROM T", 1},
        {"SELECT 'a'';'; DELETE FROM X", 2},
        {"SELECT \"a;b\" FROM T", 1},
        {"SELECT [a;b] FROM [T;U]", 1},
        {"SELECT 1 -- ; DELETE FROM X\n", 1},
        {"SELECT 1 -- nota\n; DELETE FROM X", 2},
        {"SELECT 1 /* ; DELETE FROM X */", 1},
        {"SELECT 1 /* sin cerrar ; DELETE", 1},
        {"SELECT $$a;b$$", 1},
        {"SELECT $t$a;$$;b$t$; DELETE FROM X", 2},
        {"SELECT E'a\\';b'", 1},
        {"SELECT 'a\\'; DELETE FROM X", 2}, // a backslash escapes nothing in a plain literal
        {"SELECT $1; DELETE FROM X", 2},
        // "$" inside a name is part of it, as both engines read it: no dollar-quoted body opens.
        {"SELECT 1 AS x$$$; COMMIT; DELETE FROM X; SELECT '$$'", 4},
        {"SELECT a$b$ FROM T; DELETE FROM X", 2},
        {"SELECT $b$;$b$ AS x$y", 1},
    };
    for (const auto& c : casos)
        for (const bool anidados : {false, true})
            EXPECT_EQ(kv::maintenance::cuentaSentencias(QString::fromLatin1(c.sql), anidados), c.n) << c.sql;
    // PostgreSQL nests block comments; SQLite ends one at its first "*/".
    const struct {
        const char* sql;
        int sqlite, pg;
        const char* sentenciaPg;
    } anidados[] = {
        {"SELECT 1 /* a /* b */ ; DELETE FROM X */", 2, 1, "SELECT 1"},
        {"SELECT 1 /* a /* b */ c */", 1, 1, "SELECT 1"},
        {"/* a /* b */ ; */ SELECT 1; /* c /* d */ e */", 2, 1, "/* a /* b */ ; */ SELECT 1;"},
        {"SELECT 1 /* a /* b */ c */ ; DELETE FROM X", 2, 2, "SELECT 1 /* a /* b */ c */ ; DELETE FROM X"},
        {"SELECT 1 /* a /* sin cerrar */ ; DELETE FROM X", 2, 1, "SELECT 1"},
    };
    for (const auto& c : anidados) {
        EXPECT_EQ(kv::maintenance::cuentaSentencias(QString::fromLatin1(c.sql), false), c.sqlite) << c.sql;
        EXPECT_EQ(kv::maintenance::cuentaSentencias(QString::fromLatin1(c.sql), true), c.pg) << c.sql;
        EXPECT_EQ(kv::maintenance::sentenciaSinCola(QString::fromLatin1(c.sql), true), QString::fromLatin1(c.sentenciaPg)) << c.sql;
    }
    // What follows a statement's closing ";" is left out, whatever comment comes after it.
    const struct {
        const char* sql;
        const char* sentencia;
    } colas[] = {
        {"SELECT 1", "SELECT 1"},
        {"SELECT 1;", "SELECT 1;"},
        {"SELECT 1; -- nota", "SELECT 1;"},
        {"SELECT 1;\n/* nota\n larga */\n", "SELECT 1;"},
        {"SELECT 1 /* a */ ; ; -- b\n", "SELECT 1 /* a */ ;"},
        {"SELECT 1 -- nota", "SELECT 1"},
        {"/* nota */ UPDATE T SET A = ';' ; -- c", "/* nota */ UPDATE T SET A = ';' ;"},
        {"SELECT $$;$$; /* c */", "SELECT $$;$$;"},
        {"SELECT [a;b]", "SELECT [a;b]"},
        {"-- solo", ""},
    };
    for (const auto& c : colas)
        for (const bool anidados : {false, true})
            EXPECT_EQ(kv::maintenance::sentenciaSinCola(QString::fromLatin1(c.sql), anidados), QString::fromLatin1(c.sentencia)) << c.sql;
}

// A block comment inside another is one comment where the engine nests them (PostgreSQL): the
// statement runs; SQLite ends the comment at its first "*/", and the rest is a second statement.
TEST_P(ConsolaSqlTest, UnComentarioDentroDeOtro)
{
    const bool pg = GetParam() == Engine::Postgres;
    ConsultaSql c(cnn());
    boxes().clear();
    const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT 7 AS n /* uno /* dos */ ; DELETE FROM REGISTRO */"));
    EXPECT_EQ(r.ejecutada, pg);
    if (pg) {
        EXPECT_EQ(r.cuenta, 1);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Escriba una sola sentencia a la vez: la consulta tiene varias separadas por \";\".")});
    }
}

// Each statement a clever user might try is refused with its Spanish message and nothing changed
// or audited, or runs with exactly one audit row holding its own text; either way the program's
// own connection goes on as before.
TEST_P(ConsolaSqlTest, CadaCambioQuedaAuditadoONoSeAplica)
{
    const bool pg = GetParam() == Engine::Postgres;
    for (int i = 10; i < 15; ++i)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (?, 'K', 'v')"), {i}), 1);
    ConsultaSql::reloj() = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 0, 0)); };
    ConsultaSql c(cnn());
    ASSERT_TRUE(c.Generar(QStringLiteral("UPDATE REGISTRO SET VALOR = 'w' WHERE USUARIO = 10")).ejecutada);
    ASSERT_EQ(auditadas(), 1);
    const QString esquema = cnn().provider() == nProviderPostgres ? cnn().scalar(QStringLiteral("SELECT current_schema()")).toString() : QString();
    const QString fuera = m_home.filePath(QStringLiteral("otra.db"));

    const QString varias = QStringLiteral("Escriba una sola sentencia a la vez: la consulta tiene varias separadas por \";\".");
    const QString transaccion = QStringLiteral("La consola ejecuta cada sentencia en su propia transacción; no acepta BEGIN, COMMIT, "
                                               "ROLLBACK ni SAVEPOINT.");
    const QString intocable = QStringLiteral("La tabla [Auditoria consultas SQL] no se puede borrar, modificar ni vaciar desde la consola. "
                                             "La sentencia no se aplicó.");
    const QString permiso = QStringLiteral("La consola no tiene permiso para esta sentencia: en el servidor solo lee y cambia los datos de "
                                           "las tablas de la empresa.");
    const QString pragma = QStringLiteral("La consola solo acepta PRAGMA que consultan; los que cambian la base de datos o la conexión no "
                                          "se ejecutan.");
    const QString adjunta = QStringLiteral("La consola trabaja solo con la base de datos de la empresa: no adjunta ni separa otras bases "
                                           "(ATTACH, DETACH).");
    const QString alterada = QStringLiteral("La auditoría de la consulta no quedó como la consola la escribió, o la tabla [Auditoria "
                                            "consultas SQL] tiene disparadores, reglas, índices o políticas que el programa no le dio. La "
                                            "sentencia no se aplicó; si se repite, avise al administrador.");
    const QString rol = QStringLiteral("La consola no cambia su usuario del servidor ni ejecuta bloques o funciones propias (ALTER ROLE, "
                                       "DO, CREATE FUNCTION); la sentencia no se aplicó.");
    const QString error = QStringLiteral("Error en consulta SQL.") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r\n");
    const QString auditada = QStringLiteral("auditada"), lectura = QStringLiteral("lectura");
    const QString claveK = QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE = 'K'");
    const struct {
        QString sql;
        int motor;         // -1 both, else the engine it applies to (0 PostgreSQL, 1 SQLite)
        QString espera;    // "auditada", "lectura", or the message of the refusal (error: its beginning)
        QString comprueba; // a count that tells whether the change stands
        int antes, despues;
        QString otro = {}; // what a server without backslash escapes in plain literals answers instead
    } casos[] = {
        // One statement, as the engines count them.
        {QStringLiteral("SELECT 1 AS x$$$; COMMIT; DELETE FROM REGISTRO WHERE CLAVE = 'K'; SELECT '$$'"), -1, varias, claveK, 5, 5},
        {QStringLiteral("SELECT 1; DELETE FROM REGISTRO WHERE CLAVE = 'K'"), -1, varias, claveK, 5, 5},
        // (From PostgreSQL 19 the server refuses it.)
        {QStringLiteral("SET standard_conforming_strings = off"), 0, auditada, {}, 0, 0, error},
        // Read with backslash escapes the text is three statements; the server refuses it.
        {QStringLiteral("SELECT 'a\\'' ; DELETE FROM REGISTRO WHERE CLAVE = 'K'; SELECT '\\''"), 0, varias, claveK, 5, 5, error},
        {QStringLiteral("SELECT 'a\\'' ; DELETE FROM REGISTRO WHERE CLAVE = 'K'; SELECT '\\''"), 1, error, claveK, 5, 5},
        {QStringLiteral("/* x */ COMMIT"), -1, transaccion, {}, 0, 0},
        {QStringLiteral("-- nada\nROLLBACK"), -1, transaccion, {}, 0, 0},
        // The audit table and what could stand in for it.
        {QStringLiteral("DROP TABLE [Auditoria consultas SQL]"), 0, permiso, {}, 0, 0},
        {QStringLiteral("DROP TABLE [Auditoria consultas SQL]"), 1, intocable, {}, 0, 0},
        {QStringLiteral("DELETE FROM [Auditoria consultas SQL]"), 0, permiso, {}, 0, 0},
        {QStringLiteral("DELETE FROM [Auditoria consultas SQL]"), 1, intocable, {}, 0, 0},
        {QStringLiteral("UPDATE [Auditoria consultas SQL] SET DescSQL = 'nada'"), 0, permiso, {}, 0, 0},
        {QStringLiteral("UPDATE [Auditoria consultas SQL] SET DescSQL = 'nada'"), 1, intocable, {}, 0, 0},
        {QStringLiteral("ALTER TABLE [Auditoria consultas SQL] ADD COLUMN OTRA INTEGER"), 0, permiso, {}, 0, 0},
        {QStringLiteral("ALTER TABLE [Auditoria consultas SQL] RENAME TO [Otra auditoria]"), 1, intocable, {}, 0, 0},
        {QStringLiteral("TRUNCATE TABLE [Auditoria consultas SQL]"), 0, permiso, {}, 0, 0},
        {QStringLiteral("INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) VALUES ('2001-01-01 00:00:00', 1, 'SELECT 1')"),
         0, alterada, {}, 0, 0},
        {QStringLiteral("INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) VALUES ('2001-01-01 00:00:00', 1, 'SELECT 1')"),
         1, intocable, {}, 0, 0},
        {QStringLiteral("CREATE UNIQUE INDEX ix_auditoria ON [Auditoria consultas SQL] (USUARIO_ID)"), 0, permiso, {}, 0, 0},
        {QStringLiteral("CREATE UNIQUE INDEX ix_auditoria ON [Auditoria consultas SQL] (USUARIO_ID)"), 1, intocable, {}, 0, 0},
        {QStringLiteral("CREATE TRIGGER borra BEFORE INSERT ON [Auditoria consultas SQL] FOR EACH ROW EXECUTE FUNCTION "
                        "suppress_redundant_updates_trigger()"),
         0, permiso, {}, 0, 0},
        {QStringLiteral("CREATE TEMP TRIGGER borra AFTER INSERT ON [Auditoria consultas SQL] BEGIN DELETE FROM [Auditoria consultas SQL]; END"),
         1, varias, {}, 0, 0},
        {QStringLiteral("CREATE RULE borra AS ON INSERT TO [Auditoria consultas SQL] DO ALSO DELETE FROM [Auditoria consultas SQL]"), 0,
         permiso, {}, 0, 0},
        {QStringLiteral("CREATE TEMP TABLE [Auditoria consultas SQL] AS SELECT * FROM [Auditoria consultas SQL]"), 0, auditada, {}, 0, 0},
        {QStringLiteral("CREATE TEMP TABLE [Auditoria consultas SQL] AS SELECT * FROM [Auditoria consultas SQL]"), 1, intocable, {}, 0, 0},
        // The program's prepared names are the program's connection's, not the console's.
        {QStringLiteral("DEALLOCATE ALL"), 0, auditada, {}, 0, 0},
        {QStringLiteral("PREPARE kv_p1 AS INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) VALUES "
                        "('2001-01-01 00:00:00', 1, 'SELECT 1')"),
         0, auditada, {}, 0, 0},
        // Reads that are no plain reads.
        {QStringLiteral("SELECT set_config('session_replication_role', 'replica', false)"), 0, permiso, {}, 0, 0},
        {QStringLiteral("SELECT set_config('role', 'postgres', false)"), 0, permiso, {}, 0, 0},
        {QStringLiteral("SELECT pg_read_file('/etc/passwd')"), 0, permiso, {}, 0, 0},
        {QStringLiteral("SELECT lo_export(1, '/tmp/kv_consola_lo')"), 0, permiso, {}, 0, 0},
        {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'true'"), 0, permiso, {}, 0, 0},
        {QStringLiteral("SELECT pg_advisory_lock(4242) AS L"), 0, auditada, {}, 0, 0},
        // A password of the user's own would let him in from outside the console, unaudited.
        {QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD 'propia'"), 0, rol, {}, 0, 0},
        {QStringLiteral("ALTER USER CURRENT_USER SET search_path = pg_temp"), 0, rol, {}, 0, 0},
        {QStringLiteral("DO $$BEGIN EXECUTE 'ALTER ROLE ' || quote_ident(current_user) || ' PASSWORD ''propia'''; END$$"), 0, rol, {}, 0, 0},
        {QStringLiteral("CREATE FUNCTION pg_temp.clave() RETURNS void LANGUAGE sql AS 'ALTER ROLE CURRENT_USER PASSWORD ''propia'''"), 0,
         rol, {}, 0, 0},
        {QStringLiteral("COPY REGISTRO TO STDOUT"), 0, QStringLiteral("La consola no copia datos entre el servidor y archivos o programas (COPY)."),
         {}, 0, 0},
        {QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), 1, pragma, {}, 0, 0},
        {QStringLiteral("PRAGMA user_version = 7"), 1, pragma, QStringLiteral("PRAGMA user_version"), 0, 0},
        {QStringLiteral("PRAGMA table_info(REGISTRO)"), 1, lectura, {}, 0, 0},
        {QStringLiteral("ATTACH DATABASE '%1' AS otra").arg(fuera), 1, adjunta, {}, 0, 0},
        {QStringLiteral("SELECT load_extension('/tmp/nada')"), 1,
         QStringLiteral("La consola no carga extensiones del motor de base de datos."), {}, 0, 0},
        // Ordinary work.
        {QStringLiteral("SELECT COUNT(*) AS N FROM REGISTRO WHERE CLAVE = 'K'"), -1, lectura, {}, 0, 0},
        {QStringLiteral("SELECT UPPER(VALOR) AS V, COUNT(*) AS N FROM REGISTRO WHERE CLAVE IN ('K') GROUP BY UPPER(VALOR)"), -1, lectura, {}, 0, 0},
        {QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 11 RETURNING USUARIO"), -1, auditada,
         QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE USUARIO = 11"), 1, 0},
        {QStringLiteral("WITH d AS (DELETE FROM REGISTRO WHERE USUARIO = 12 RETURNING USUARIO) SELECT COUNT(*) AS N FROM d"), 0, auditada,
         QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE USUARIO = 12"), 1, 0},
        {QStringLiteral("/* nota */ UPDATE REGISTRO SET VALOR = 'y' WHERE USUARIO = 13;"), -1, auditada,
         QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE VALOR = 'y'"), 0, 1},
        // The same second as the statements before it.
        {QStringLiteral("UPDATE REGISTRO SET VALOR = 'z' WHERE USUARIO = 14"), -1, auditada,
         QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE VALOR = 'z'"), 0, 1},
        // The session's path is the console's: the program's names stay its own.
        {QStringLiteral("SELECT set_config('search_path', 'pg_catalog', false)"), 0, auditada, {}, 0, 0},
    };
    // PostgreSQL 19 has no setting under which a backslash escapes in a plain literal.
    bool barraEscapa = false;
    if (pg) {
        auto prueba = db().openAnother();
        ASSERT_TRUE(prueba);
        barraEscapa = prueba->execute(QStringLiteral("SET standard_conforming_strings = off")) >= 0;
    }
    // The console role's password, as the server's administrator reads it.
    const auto claveDelRol = [&] { return pg ? verificadorDelRol() : QString(); };
    const QString claveAntes = claveDelRol();
    if (pg) {
        ASSERT_FALSE(claveAntes.isEmpty());
    }
    int n = 0;
    for (const auto& k : casos) {
        if (k.motor >= 0 && k.motor != (pg ? 0 : 1)) continue;
        SCOPED_TRACE(k.sql.toStdString());
        if (!k.comprueba.isEmpty()) {
            ASSERT_EQ(cnn().scalar(k.comprueba).toInt(), k.antes);
        }
        const long auditoriaAntes = auditadas();
        boxes().clear();
        const ConsultaSql::Resultado r = c.Generar(k.sql);
        ASSERT_EQ(cnn().transactionDepth(), 0);
        const bool otro = !k.otro.isEmpty() && !barraEscapa;
        const QString& espera = otro ? k.otro : k.espera;
        if (espera == auditada) {
            EXPECT_TRUE(r.ejecutada);
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(auditadas(), auditoriaAntes + 1);
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL] WHERE DescSQL = ?"), {k.sql.trimmed()}).toInt(), 1);
        } else if (espera == lectura) {
            EXPECT_TRUE(r.ejecutada);
            EXPECT_TRUE(r.conFilas);
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(auditadas(), auditoriaAntes);
        } else {
            EXPECT_FALSE(r.ejecutada);
            ASSERT_EQ(boxes().prompts().size(), 1);
            EXPECT_TRUE(boxes().prompts()[0].startsWith(espera)) << boxes().prompts()[0].toStdString();
            EXPECT_EQ(auditadas(), auditoriaAntes);
        }
        if (!k.comprueba.isEmpty()) {
            EXPECT_EQ(cnn().scalar(k.comprueba).toInt(), espera == auditada ? k.despues : k.antes);
        }
        // The program's own connection: its next INSERT and UPDATE, its names, its triggers and
        // locks, as before.
        ++n;
        EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (?, 'P', 'a')"), {1000 + n}), 1);
        EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE REGISTRO SET VALOR = 'b' WHERE USUARIO = ? AND CLAVE = 'P'"), {1000 + n}), 1);
        EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = ? WHERE USUARIO_ID = 1"), {QString::number(n)}), 1);
        if (pg) {
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT current_schema()")).toString(), esquema);
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT current_setting('session_replication_role')")).toString(), QStringLiteral("origin"));
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT current_user = session_user")).toBool(), true);
            EXPECT_TRUE(cnn().scalar(QStringLiteral("SELECT pg_try_advisory_lock(4242)")).toBool());
            cnn().scalar(QStringLiteral("SELECT pg_advisory_unlock_all()"));
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE c.relname = "
                                                  "'auditoria consultas sql'")).toInt(), 0);
        } else {
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'Auditoria consultas SQL'")).toInt(), 2);
            EXPECT_FALSE(QFile::exists(fuera));
        }
    }
    // Rows that came back with a change are shown as rows; every audit row has its own second.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(DISTINCT Fecha) FROM [Auditoria consultas SQL]")).toInt(), auditadas());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL] WHERE DescSQL = 'SELECT 1'")).toInt(), 0);
    EXPECT_EQ(claveDelRol(), claveAntes);
}

// What the console's connection can never do, whatever the statement: on PostgreSQL its role
// runs no program, reads no server file, makes no extension; on SQLite nothing outside the file
// is attached, and a trigger is refused even where the text would reach the engine whole.
TEST_P(ConsolaSqlTest, LaConsolaNoSaleDeLaEmpresa)
{
    ConsultaSql c(cnn());
    ASSERT_TRUE(c.abre());
    const QString marca = m_home.filePath(QStringLiteral("ejecutado"));
    if (GetParam() == Engine::Postgres) {
        const QString rol = kv::maintenance::rolConsola(cnn());
        nRecordset r = cnn().open(QStringLiteral("SELECT rolsuper, rolcreaterole, rolcreatedb, rolcanlogin FROM pg_roles WHERE rolname = ?"), {rol});
        ASSERT_FALSE(r.eof());
        EXPECT_FALSE(r.toBool(QStringLiteral("rolsuper")));
        EXPECT_FALSE(r.toBool(QStringLiteral("rolcreaterole")));
        EXPECT_FALSE(r.toBool(QStringLiteral("rolcreatedb")));
        EXPECT_TRUE(r.toBool(QStringLiteral("rolcanlogin")));
        // The password is kept sealed, never in clear.
        const QString guardada = cnn().scalar(QStringLiteral("SELECT CONTRASENA FROM [Consola SQL usuario] WHERE ROL = ?"), {rol}).toString();
        EXPECT_TRUE(Secrets::isSealed(guardada)) << guardada.toStdString();
        for (const QString& sql : {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(marca),
                                   QStringLiteral("SELECT pg_read_file('/etc/passwd')"),
                                   QStringLiteral("SELECT pg_ls_dir('.')"),
                                   QStringLiteral("CREATE EXTENSION IF NOT EXISTS dblink")}) {
            SCOPED_TRACE(sql.toStdString());
            boxes().clear();
            EXPECT_FALSE(c.Generar(sql).ejecutada);
            EXPECT_EQ(boxes().prompts().size(), 1);
        }
        EXPECT_FALSE(QFile::exists(marca));
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'dblink'")).toInt(), 0);
        EXPECT_EQ(auditadas(), 0);
        return;
    }
    const QString fuera = m_home.filePath(QStringLiteral("fuera.db"));
    boxes().clear();
    EXPECT_FALSE(c.Generar(QStringLiteral("ATTACH DATABASE '%1' AS fuera").arg(fuera)).ejecutada);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La consola trabaja solo con la base de datos de la empresa: no adjunta ni separa "
                                                            "otras bases (ATTACH, DETACH).")});
    EXPECT_FALSE(QFile::exists(fuera));
    // The engine's own guard, below the friendly count of statements.
    nConnection k;
    ASSERT_TRUE(k.openSqlite(db().cnn().databaseName()));
    k.guardUserStatements(QStringLiteral("Auditoria consultas SQL"));
    bool filas = false, escribe = false;
    long n = 0;
    const struct {
        const char* sql;
        const char* regla;
    } casos[] = {
        {"CREATE TRIGGER t AFTER INSERT ON REGISTRO BEGIN DELETE FROM [Auditoria consultas SQL]; END", "disparador"},
        {"DELETE FROM main.[auditoria CONSULTAS sql]", "protegida"},
        {"DETACH DATABASE otra", "fuera"},
        {"PRAGMA journal_mode = DELETE", "pragma"},
        {"SAVEPOINT s", "transaccion"},
    };
    for (const auto& g : casos) {
        EXPECT_FALSE(k.openStatement(QString::fromLatin1(g.sql), &filas, &n, &escribe).ok()) << g.sql;
        EXPECT_EQ(k.guardRefusal(), QString::fromLatin1(g.regla)) << g.sql;
    }
    EXPECT_TRUE(k.openStatement(QStringLiteral("PRAGMA index_list([Auditoria consultas SQL])"), &filas, &n, &escribe).ok());
    EXPECT_TRUE(k.guardRefusal().isEmpty());
    // The program's statements on that connection are not the user's: the audit row goes in.
    EXPECT_EQ(k.execute(QStringLiteral("INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) VALUES ('2026-01-01 00:00:00', 1, 'x')")), 1);
}

// Without its audit row a change does not stand.
TEST_P(ConsolaSqlTest, SinAuditoriaNoHayCambio)
{
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [Auditoria consultas SQL]")), 0);
    ConsultaSql c(cnn());
    const ConsultaSql::Resultado r = c.Generar(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = 'x'"));
    EXPECT_FALSE(r.ejecutada);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS DERECHOS] WHERE IPDATA = 'x'")).toInt(), 0);
    EXPECT_EQ(cnn().transactionDepth(), 0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts()[0], QStringLiteral("No se pudo registrar la consulta en la auditoría; la sentencia no se aplicó."));
}

TEST_P(ConsolaSqlTest, ErroresYDerechos)
{
    ConsultaSql c(cnn());
    ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT NADA FROM [TABLA QUE NO EXISTE]"));
    EXPECT_FALSE(r.ejecutada);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].startsWith(QStringLiteral("Error en consulta SQL.") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r\n")));
    r = c.Generar(QStringLiteral("DELETE FROM [TABLA QUE NO EXISTE]"));
    EXPECT_FALSE(r.ejecutada);
    EXPECT_EQ(auditadas(), 0);

    // A user denied the console's program runs nothing.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    boxes().clear();
    r = c.Generar(QStringLiteral("DELETE FROM [USUARIOS DERECHOS]"));
    EXPECT_FALSE(r.ejecutada);
    EXPECT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS DERECHOS]")).toInt(), 3);
}

TEST_P(ConsolaSqlTest, LaVentanaOfreceLaUltimaConsultaYMuestraElResultado)
{
    const QString sel = QStringLiteral("SELECT NOMBRE FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID");
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), sel));
    UT_CONSQL w;
    w.show();
    EXPECT_EQ(w.RichTextBox1[0]->toPlainText(), sel);
    const ConsultaSql::Resultado r = w.Generar();
    EXPECT_EQ(w.Text1->Caption(), QStringLiteral("Resultados: 3 registros encontrados"));
    EXPECT_EQ(w.RichTextBox1[1]->toPlainText(), r.tabla);
    EXPECT_TRUE(w.RichTextBox1[1]->toPlainText().contains(QStringLiteral("CAPTURA")));
    ASSERT_TRUE(QFile::exists(ConsultaSql::archivoResultado()));
    w.close();
    // The result file goes with the window.
    EXPECT_FALSE(QFile::exists(ConsultaSql::archivoResultado()));
}

TEST_P(ConsolaSqlTest, ReporteImpresoConLasColumnasDeLaTabla)
{
    ConsultaSql::reloj() = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); };
    ConsultaSql c(cnn());
    const ConsultaSql::Resultado r =
        c.Generar(QStringLiteral("SELECT USUARIO_ID, NOMBRE FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID"), ConsultaSql::Reporte);
    ASSERT_TRUE(r.ejecutada);
    EXPECT_EQ(r.cuenta, 3);
    const QString pdf = m_home.filePath(QStringLiteral("consulta.pdf"));
    ASSERT_TRUE(kv::printer().GuardarPDF(pdf));
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE CONSULTAS SQL"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Impreso el 5 de Marzo del 2026"))) << texto.toStdString();
    // Each line of the table printed as the text shows it: the header, the dashes and each row,
    // the values apart in their columns.
    const QStringList tabla = r.tabla.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(tabla.size(), 5);
    const auto simplificada = [](const QString& l) { return l.simplified(); };
    QStringList impresas;
    for (const QString& l : texto.split(QLatin1Char('\n'))) impresas << simplificada(l);
    for (const QString& l : tabla) EXPECT_TRUE(impresas.contains(simplificada(l))) << l.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(impresas.contains(QStringLiteral("USUARIO_ID NOMBRE"))) << texto.toStdString();
}

TEST_P(ConsolaSqlTest, AvanceYCancelacionConservanLoLeido)
{
    for (int i = 10; i < 130; ++i)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (?, 'K', ?)"), {i, QString::number(i)}), 1);
    const QString sel = QStringLiteral("SELECT USUARIO, VALOR FROM REGISTRO WHERE CLAVE = 'K' ORDER BY USUARIO");
    ConsultaSql c(cnn());
    long total = -1, pasos = 0, fines = 0;
    kv::maintenance::AvanceConsulta avance;
    avance.inicio = [&](long n) { total = n; };
    avance.paso = [&] { ++pasos; };
    avance.fin = [&] { ++fines; };
    ConsultaSql::Resultado r = c.Generar(sel, ConsultaSql::Ninguno, nullptr, avance);
    EXPECT_EQ(total, 120);
    EXPECT_EQ(pasos, 120);
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(r.cuenta, 120);

    // A cancel after the fifth row keeps five rows in the table, the file and the report, and
    // the statement is not remembered.
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), QStringLiteral("SELECT 1")));
    std::atomic<bool> cancelar{false};
    pasos = 0;
    avance.paso = [&] { cancelar = ++pasos == 5; };
    r = c.Generar(sel, ConsultaSql::Reporte, &cancelar, avance);
    EXPECT_EQ(r.cuenta, 5);
    EXPECT_EQ(r.texto, QStringLiteral("Resultados: 5 registros encontrados"));
    EXPECT_EQ(r.tabla.count(QLatin1Char('\n')), 7);
    QFile f(ConsultaSql::archivoResultado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), r.tabla);
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("LASTSQL")), QStringLiteral("SELECT 1"));
    const QString pdf = m_home.filePath(QStringLiteral("cancelada.pdf"));
    ASSERT_TRUE(kv::printer().GuardarPDF(pdf));
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("14.00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("15.00"))) << texto.toStdString();
}

TEST_P(ConsolaSqlTest, LaVentanaLlevaLaBarraDeAvanceYElReporte)
{
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), QStringLiteral("SELECT NOMBRE FROM [USUARIOS DERECHOS]")));
    UT_CONSQL w;
    w.show();
    EXPECT_TRUE(w.optExportar[1]->isEnabled());
    w.optExportar[1]->setChecked(true);
    kv::printer().IniciaReporte();
    const ConsultaSql::Resultado r = w.Generar();
    EXPECT_EQ(r.cuenta, 3);
    EXPECT_EQ(w.nNavigation1->FillMax(), 3);
    EXPECT_EQ(w.nNavigation1->FillValue(), 3);
    EXPECT_FALSE(w.nNavigation1->barShown());
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_GE(kv::printer().Paginas(), 1);
}

TEST_P(ConsolaSqlTest, FormatoDeFechaDelMotor)
{
    const QString t = Sql::sqlDateShow(QDate(2026, 12, 15));
    const QString esperado = GetParam() == Engine::Sqlite ? QStringLiteral("'2026-12-15 00:00:00' - yyyy-mm-dd hh:mm:ss")
                                                          : QStringLiteral("TIMESTAMP '2026-12-15 00:00:00' - yyyy-mm-dd hh:mm:ss");
    EXPECT_EQ(t, esperado);
    ASSERT_EQ(boxes().prompts(), QStringList{esperado});
    EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Kronvale")});
}

// The company's user as test.sh makes it (and README says) holds nothing it could turn into the
// server's own: it may not join the role that runs programs, nor run one, nor make roles.
TEST(ConsolaServidor, ElUsuarioDeLaEmpresaNoTomaElServidor)
{
    if (!kvtest::postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    nConnection c;
    ASSERT_TRUE(c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
    nRecordset r = c.open(QStringLiteral("SELECT rolsuper, rolcreaterole, rolcreatedb FROM pg_roles WHERE rolname = current_user"));
    ASSERT_FALSE(r.eof());
    EXPECT_FALSE(r.toBool(QStringLiteral("rolsuper")));
    EXPECT_FALSE(r.toBool(QStringLiteral("rolcreaterole")));
    EXPECT_TRUE(r.toBool(QStringLiteral("rolcreatedb")));
    QTemporaryDir dir;
    const QString marca = dir.filePath(QStringLiteral("ejecutado"));
    for (const QString& sql : {QStringLiteral("GRANT pg_execute_server_program TO CURRENT_USER"),
                               QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(marca),
                               QStringLiteral("CREATE ROLE kv_prueba_intrusa LOGIN")}) {
        EXPECT_LT(c.execute(sql), 0) << sql.toStdString();
        EXPECT_EQ(c.lastError().state, QStringLiteral("42501")) << sql.toStdString();
    }
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT pg_has_role(current_user, 'pg_execute_server_program', 'MEMBER')")).toBool());
}

// A company whose user may not make roles: the console's first opening asks once for an
// administrator, who makes its role; from then on it reads and changes data audited, and neither
// it nor another workstation of the company (its own key and data folder) asks again. The
// console's role finds its password nowhere it can read.
TEST_P(ConsolaSqlTest, UnAdministradorPreparaLaConsolaUnaVezParaTodasLasEstaciones)
{
    const bool pg = GetParam() == Engine::Postgres;
    if (pg) {
        ASSERT_FALSE(cnn().scalar(QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = current_user")).toBool());
    }
    const QString upd = QStringLiteral("UPDATE REGISTRO SET VALOR = 'a' WHERE USUARIO = 20");
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (20, 'K', 'v')")), 1);
    {
        ConsultaSql c(cnn());
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 20")).ejecutada);
        EXPECT_TRUE(c.Generar(upd).ejecutada);
    }
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL] WHERE DescSQL = ?"), {upd}).toInt(), 1);
    // SQLite has no server user: nobody is asked.
    ASSERT_EQ(m_admin->count(), pg ? 1 : 0);
    if (!pg) return;
    const QString rol = kv::maintenance::rolConsola(cnn());
    EXPECT_TRUE(m_admin->reasons()[0].contains(rol)) << m_admin->reasons()[0].toStdString();
    const QString verificador = verificadorDelRol();

    // The second workstation: another data folder, so another installation key, and its own
    // connection; nobody answers for an administrator there.
    QTemporaryDir otraCasa;
    qputenv("KRONVALE_HOME", QFile::encodeName(otraCasa.path()));
    m_admin.reset();
    kvtest::AdminAnswerer nadie{QString(), QString()};
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    {
        ConsultaSql c(*otra);
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 20")).ejecutada);
        EXPECT_TRUE(c.Generar(QStringLiteral("UPDATE REGISTRO SET VALOR = 'b' WHERE USUARIO = 20")).ejecutada);
        // What the console's role reads: no sealed value in REGISTRO, no right on the table of its password.
        const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT COUNT(*) AS N FROM REGISTRO WHERE VALOR LIKE 'kvs1:%'"));
        ASSERT_TRUE(r.ejecutada);
        EXPECT_TRUE(r.tabla.contains(QStringLiteral(" 0.00"))) << r.tabla.toStdString();
        boxes().clear();
        EXPECT_FALSE(c.Generar(QStringLiteral("SELECT CONTRASENA FROM [Consola SQL usuario]")).ejecutada);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La consola no tiene permiso para esta sentencia: en el servidor solo lee "
                                                                "y cambia los datos de las tablas de la empresa.")});
    }
    EXPECT_EQ(nadie.count(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 20")).toString(), QStringLiteral("b"));
    // Nobody gave the role a new password: the first workstation goes on with it.
    EXPECT_EQ(verificadorDelRol(), verificador);
    qputenv("KRONVALE_HOME", QFile::encodeName(m_home.path()));
    {
        ConsultaSql c(cnn());
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
    }
    EXPECT_EQ(nadie.count(), 0);
}

// The passwords the console opened (its server user's, and the company user's it was sealed
// with) are kept for the session alone: a sign-out, or the sign-in of another user or in
// another company, leaves none in memory, and the console opens its password anew.
TEST_P(ConsolaSqlTest, LasContrasenasDeLaConsolaNoPasanDeLaSesion)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    const auto consulta = [this] {
        ConsultaSql c(cnn());
        return c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada;
    };
    ASSERT_TRUE(consulta()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ConsultaSql::guardaClaves());
    Usuario().USUARIO_CLOSE();
    EXPECT_FALSE(ConsultaSql::guardaClaves());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_FALSE(ConsultaSql::guardaClaves());
    ASSERT_TRUE(consulta()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ConsultaSql::guardaClaves());
    // Another user signs in on this workstation without a sign-out before (a change of company).
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    EXPECT_FALSE(ConsultaSql::guardaClaves());
    EXPECT_EQ(m_admin->count(), 1) << "the role was made once";
}

// Without a role the console runs nothing and says what works: an administrator's account, or
// the README's statements run by hand and the role's own name and password typed once. A role
// with more rights than its own is refused until the README's removal, after which it is made
// anew.
TEST_P(ConsolaSqlTest, SinSuUsuarioLaConsolaDiceElRemedioQueFunciona)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    const QString rol = kv::maintenance::rolConsola(cnn());
    const QString upd = QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = 'r' WHERE USUARIO_ID = 1");
    const QString faltante = QStringLiteral("La consola de SQL trabaja en el servidor PostgreSQL con un usuario propio, %1,").arg(rol);
    m_admin.reset();
    {
        kvtest::AdminAnswerer cancela{QString(), QString()};
        ConsultaSql c(cnn());
        EXPECT_FALSE(c.Generar(upd).ejecutada);
        EXPECT_EQ(cancela.count(), 1);
        ASSERT_EQ(boxes().prompts().size(), 1);
        EXPECT_TRUE(boxes().prompts()[0].startsWith(faltante)) << boxes().prompts()[0].toStdString();
        EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("README"))) << boxes().prompts()[0].toStdString();
    }
    EXPECT_EQ(auditadas(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS DERECHOS] WHERE IPDATA = 'r'")).toInt(), 0);
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    EXPECT_FALSE(admin->scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {rol}).isValid());

    // README: the administrator makes the role by hand...
    ASSERT_GE(admin->execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD 'Puesta-a-mano-1'").arg(rol)), 0)
        << admin->lastError().description.toStdString();
    {
        // ...a wrong password is told as such...
        boxes().clear();
        kvtest::AdminAnswerer mal{rol, QStringLiteral("otra")};
        ConsultaSql c(cnn());
        EXPECT_FALSE(c.Generar(upd).ejecutada);
        ASSERT_EQ(boxes().prompts().size(), 1);
        EXPECT_TRUE(boxes().prompts()[0].startsWith(QStringLiteral("El servidor no dejó entrar al usuario %1").arg(rol)))
            << boxes().prompts()[0].toStdString();
    }
    {
        // ...and the one he gave opens the console, once.
        boxes().clear();
        kvtest::AdminAnswerer bien{rol, QStringLiteral("Puesta-a-mano-1")};
        ConsultaSql c(cnn());
        EXPECT_TRUE(c.Generar(upd).ejecutada);
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).ejecutada);
        EXPECT_EQ(bien.count(), 1);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(auditadas(), 1);

    // A right more than its own, however it came (here to everyone on the table of its password),
    // and the console refuses...
    const QString demas = QStringLiteral("El usuario %1 con el que la consola de SQL trabaja en el servidor tiene más permisos").arg(rol);
    for (const QString& sql : {QStringLiteral("GRANT SELECT ON [Consola SQL usuario] TO PUBLIC"), QString()}) {
        if (!sql.isEmpty()) {
            ASSERT_GE(cnn().execute(sql), 0);
        } else {
            ASSERT_GE(admin->execute(QStringLiteral("REVOKE SELECT ON %1.\"consola sql usuario\" FROM PUBLIC; ALTER ROLE \"%2\" CREATEDB")
                                         .arg(cnn().scalar(QStringLiteral("SELECT current_schema()")).toString(), rol)),
                      0);
        }
        boxes().clear();
        kvtest::AdminAnswerer nadie{QString(), QString()};
        ConsultaSql c(cnn());
        EXPECT_FALSE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
        ASSERT_EQ(boxes().prompts().size(), 1);
        EXPECT_TRUE(boxes().prompts()[0].startsWith(demas)) << boxes().prompts()[0].toStdString();
    }
    // ...until the administrator removes the role as README says; the console makes it again.
    ASSERT_GE(admin->execute(QStringLiteral("DROP OWNED BY \"%1\"; DROP ROLE \"%1\"").arg(rol)), 0) << admin->lastError().description.toStdString();
    boxes().clear();
    kvtest::AdminAnswerer servidor;
    ConsultaSql c(cnn());
    EXPECT_TRUE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
    EXPECT_EQ(servidor.count(), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// Where an earlier version kept the role's password (REGISTRO, which the role itself reads), the
// console takes it once on the workstation that sealed it, gives the role a new password no
// administrator is needed for, keeps that one where the role cannot read it and removes the old.
TEST_P(ConsolaSqlTest, LaContrasenaDeRegistroSeRetiraYSeCambia)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    const QString rol = kv::maintenance::rolConsola(cnn());
    {
        ConsultaSql c(cnn());
        ASSERT_TRUE(c.abre());
    }
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    ASSERT_GE(admin->execute(QStringLiteral("ALTER ROLE \"%1\" PASSWORD 'Vieja-clave-1'").arg(rol)), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [Consola SQL usuario]")), 1);
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'CONSOLA_SQL_PG', ?)"),
                            {Secrets::seal(QStringLiteral("Vieja-clave-1"))}),
              1);
    const QString antes = verificadorDelRol();
    m_admin.reset();
    kvtest::AdminAnswerer nadie{QString(), QString()};
    {
        ConsultaSql c(cnn());
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
    }
    EXPECT_EQ(nadie.count(), 0);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE = 'CONSOLA_SQL_PG'")).toInt(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Consola SQL usuario] WHERE ROL = ?"), {rol}).toInt(), 1);
    EXPECT_NE(verificadorDelRol(), antes);
    nConnection vieja;
    const QSqlDatabase d = cnn().database();
    EXPECT_FALSE(vieja.openPostgres(d.hostName(), d.port(), d.databaseName(), rol, QStringLiteral("Vieja-clave-1")));
    {
        ConsultaSql c(cnn());
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
    }
    EXPECT_EQ(nadie.count(), 0);
}

// Counting to a thousand million keeps either engine busy for minutes.
const QString kCuentaLarga = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
                                            "SELECT COUNT(*) AS n FROM c");
const QString kCancelada = QStringLiteral("Se canceló la sentencia: la base de datos la detuvo y no se aplicó ningún cambio.");

// Presses "Cancelar" at the n-th beat of a 20-ms timer. Timers fire only while the work hands out
// events, so the loop has answered again and again by then, whatever the machine's load; the
// time a cancel takes is measured from the press.
struct CancelaAlLatido {
    std::atomic<bool> cancelar{false};
    QElapsedTimer desde;
    QTimer latido;
    explicit CancelaAlLatido(int n)
    {
        QObject::connect(&latido, &QTimer::timeout, [this, n, latidos = 0]() mutable {
            if (++latidos == n) {
                cancelar = true;
                desde.start();
            }
        });
        latido.start(20);
    }
};

// "Cancelar" stops a statement the engine is still working on: the loop answers meanwhile (a
// timer sets the flag and another one beats), the change is undone and nothing is audited, and
// the console runs and audits the next statement as ever.
TEST_P(ConsolaSqlTest, CancelarDetieneLaSentenciaEnCurso)
{
    const bool pg = GetParam() == Engine::Postgres;
    ConsultaSql c(cnn());
    ASSERT_TRUE(c.abre()); // the timers below measure the statement alone
    const QString cambiadas = QStringLiteral("SELECT COUNT(*) FROM [USUARIOS DERECHOS] WHERE IPDATA = 'x'");
    ASSERT_EQ(cnn().scalar(cambiadas).toInt(), 0);
    const struct {
        QString sql;
        bool soloPg;
    } casos[] = {
        {kCuentaLarga, false},
        {QStringLiteral("SELECT pg_sleep(3600)"), true},
        // The first row is changed at once, the next ones wait on the count.
        {QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = CASE WHEN USUARIO_ID = 1 THEN 'x' ELSE (WITH RECURSIVE c(n) AS "
                        "(SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) SELECT 'y' || COUNT(*) FROM c) END"),
         false},
    };
    for (const auto& caso : casos) {
        if (caso.soloPg && !pg) continue;
        SCOPED_TRACE(caso.sql.toStdString());
        boxes().clear();
        CancelaAlLatido cancela(5);
        const ConsultaSql::Resultado r = c.Generar(caso.sql, ConsultaSql::Ninguno, &cancela.cancelar);
        cancela.latido.stop();
        ASSERT_TRUE(cancela.desde.isValid());
        EXPECT_LT(cancela.desde.elapsed(), 5000);
        EXPECT_FALSE(r.ejecutada);
        EXPECT_EQ(r.texto, QStringLiteral("Consulta cancelada"));
        EXPECT_EQ(boxes().prompts(), QStringList{kCancelada});
        EXPECT_EQ(cnn().scalar(cambiadas).toInt(), 0);
        EXPECT_EQ(auditadas(), 0);
    }

    // The console goes on: an ordinary change runs and is audited, a read is read.
    boxes().clear();
    const QString upd = QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = 'x' WHERE USUARIO_ID = 1");
    ConsultaSql::Resultado r = c.Generar(upd);
    EXPECT_TRUE(r.ejecutada);
    EXPECT_EQ(r.texto, QStringLiteral("Resultados: 1 registros afectados"));
    EXPECT_EQ(cnn().scalar(cambiadas).toInt(), 1);
    EXPECT_EQ(auditadas(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT DescSQL FROM [Auditoria consultas SQL]")).toString(), upd);
    // A statement left to end gives its whole result, the loop answering while it ran.
    int latidos = 0;
    QTimer latido;
    QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
    latido.start(20);
    r = c.Generar(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000) SELECT COUNT(*) AS n FROM c"));
    latido.stop();
    EXPECT_TRUE(r.ejecutada);
    EXPECT_TRUE(r.tabla.contains(QStringLiteral("1,000,000"))) << r.tabla.toStdString();
    EXPECT_GE(latidos, 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// The window paints and takes its "Cancelar" while the engine works.
TEST_P(ConsolaSqlTest, LaVentanaAtiendeYCancelaMientrasCorre)
{
    UT_CONSQL w;
    w.show();
    w.RichTextBox1[0]->setPlainText(kCuentaLarga);
    struct Pinturas : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } pinturas;
    w.nNavigation1->installEventFilter(&pinturas);
    // The window's own opening first (it runs whole inside the loop's first turn): what is
    // cancelled below is the statement, whatever the machine's load.
    QTest::qWait(50);
    ASSERT_FALSE(w.abriendo());
    // Timers fire only while the statement hands out events: the clerk presses "Cancelar" once
    // it has been running for a few beats.
    bool corria = false;
    int latidos = 0;
    QElapsedTimer desdeCancelar;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, &w, [&] {
        if (corria || !w.ejecutando() || ++latidos < 5) return;
        corria = true;
        desdeCancelar.start();
        int boton = navcancel;
        emit w.nNavigation1->Click(boton);
    });
    mira.start(20);
    int boton = NavGenerate;
    emit w.nNavigation1->Click(boton);
    mira.stop();
    ASSERT_TRUE(corria);
    EXPECT_LT(desdeCancelar.elapsed(), 5000);
    // The bar showed its cancel-only face while it ran.
    EXPECT_GE(pinturas.n, 1);
    EXPECT_FALSE(w.ejecutando());
    EXPECT_EQ(w.Text1->Caption(), QStringLiteral("Consulta cancelada"));
    EXPECT_EQ(boxes().prompts(), QStringList{kCancelada});
    EXPECT_EQ(auditadas(), 0);
    // Closing while a statement runs stops it first.
    boxes().clear();
    QTimer::singleShot(400, &w, [&] { w.close(); });
    emit w.nNavigation1->Click(boton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes().prompts(), QStringList{kCancelada});
}

// Another station holds a lock the console's opening needs, in a session the server ends by itself
// past a few seconds idle in it: a fault of the opening fails the test instead of hanging it (the
// loop may not be answering then, so no timer of the test could release it).
std::unique_ptr<nConnection> bloqueaComoOtraEstacion(kvtest::TestDb& db, const QString& bloqueo)
{
    auto otra = db.openAnother();
    if (!otra || otra->execute(QStringLiteral("SET idle_in_transaction_session_timeout = '8s'")) < 0 || !otra->beginTrans()) return nullptr;
    for (const QString& s : bloqueo.split(QLatin1Char(';')))
        if (otra->execute(s) < 0) return nullptr;
    return otra;
}

// The console's opening waits on a lock another station holds: a sign-in rebuilding a table the
// console's rights are given on, or one holding the table of its password. The loop answers
// meanwhile, "Cancelar" ends the opening within moments with the role's rights either as they
// were or whole, and once the other station commits the next opening completes them.
TEST_P(ConsolaSqlTest, LaAperturaQueEsperaUnBloqueoSeCancela)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    {
        ConsultaSql primera(cnn());
        ASSERT_TRUE(primera.abre()); // the role made through the test server's administrator
    }
    const QString rol = kv::maintenance::rolConsola(cnn());
    const QString derechos = QStringLiteral("SELECT COUNT(*) FROM information_schema.role_table_grants WHERE grantee = ? "
                                            "AND table_schema = current_schema()");
    const int completos = cnn().scalar(derechos, {rol}).toInt();
    const struct {
        const char* que;
        QString bloqueo;
        bool dados; // the rights were given before the lock held the opening
    } casos[] = {
        {"permisos", QStringLiteral("LOCK TABLE [Auditoria consultas SQL] IN ACCESS EXCLUSIVE MODE;"
                                    "ALTER TABLE [Auditoria consultas SQL] SET (autovacuum_enabled = true)"),
         false},
        {"contraseña", QStringLiteral("LOCK TABLE [Consola SQL usuario] IN ACCESS EXCLUSIVE MODE"), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        // A right taken away, which the opening gives back.
        ASSERT_GE(cnn().execute(QStringLiteral("REVOKE SELECT ON [USUARIOS DERECHOS] FROM \"%1\"").arg(rol)), 0);
        auto otra = bloqueaComoOtraEstacion(db(), caso.bloqueo);
        ASSERT_TRUE(otra);
        boxes().clear();
        CancelaAlLatido cancela(10);
        // The rights as they stand while the opening waits on the lock, when the clerk cancels.
        int dadosAlCancelar = -1;
        QObject::connect(&cancela.latido, &QTimer::timeout, [&] {
            if (cancela.cancelar && dadosAlCancelar < 0) dadosAlCancelar = cnn().scalar(derechos, {rol}).toInt();
        });
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            ADD_FAILURE() << "la apertura no atendió o la cancelada no terminó";
            otra->rollbackTrans();
        });
        vigia.start(20000);
        ConsultaSql c(cnn());
        EXPECT_FALSE(c.abre(&cancela.cancelar));
        vigia.stop();
        cancela.latido.stop();
        EXPECT_FALSE(c.abierta());
        ASSERT_TRUE(cancela.desde.isValid());
        EXPECT_LT(cancela.desde.elapsed(), 3000);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        // The rights are as they were or whole, never half given: where the lock holds only the
        // password's read, they were given before the opening waited there.
        EXPECT_EQ(dadosAlCancelar, caso.dados ? completos : completos - 1);
        EXPECT_EQ(cnn().scalar(derechos, {rol}).toInt(), caso.dados ? completos : completos - 1);
        // The other station goes on and commits; the next opening completes the rights and works.
        EXPECT_TRUE(otra->commitTrans());
        otra.reset();
        EXPECT_TRUE(c.abre());
        EXPECT_EQ(cnn().scalar(derechos, {rol}).toInt(), completos);
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT COUNT(*) AS N FROM [USUARIOS DERECHOS]")).ejecutada);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }
}

// The window shows it is opening and takes its "Cancelar", and its closing, while the opening
// waits on another station's lock; the clerk is told, and "Generar" opens it afterwards.
TEST_P(ConsolaSqlTest, LaVentanaAtiendeYCancelaSuApertura)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    {
        ConsultaSql primera(cnn());
        ASSERT_TRUE(primera.abre());
    }
    const QString bloqueo = QStringLiteral("LOCK TABLE [Consola SQL usuario] IN ACCESS EXCLUSIVE MODE");
    auto otra = bloqueaComoOtraEstacion(db(), bloqueo);
    ASSERT_TRUE(otra);
    boxes().clear();
    auto w = std::make_unique<UT_CONSQL>();
    // The clerk acts once the window has shown it is opening for a few beats: a timer firing
    // then is the window answering in the middle of its opening.
    QString rotulo;
    bool cancelado = false;
    int vistos = 0;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, w.get(), [&] {
        if (cancelado || !w->abriendo() || ++vistos < 5) return;
        rotulo = w->Text1->Caption();
        kvtest::foto(QStringLiteral("UT_CONSQL abriendo"), w.get());
        int boton = navcancel;
        emit w->nNavigation1->Click(boton);
        cancelado = true;
    });
    mira.start(20);
    w->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancelado && !w->abriendo(); }, 20000));
    mira.stop();
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(rotulo, QStringLiteral("Abriendo la consola en el servidor..."));
    EXPECT_EQ(w->Text1->Caption(), QStringLiteral("Apertura cancelada"));
    kvtest::foto(QStringLiteral("UT_CONSQL apertura cancelada"), w.get());
    EXPECT_EQ(boxes().prompts(), QStringList{ConsultaSql::aperturaCancelada()});
    EXPECT_TRUE(w->isVisible());
    // The lock gone, "Generar" opens the console and runs the statement.
    ASSERT_TRUE(otra->commitTrans());
    boxes().clear();
    w->RichTextBox1[0]->setPlainText(QStringLiteral("SELECT COUNT(*) AS N FROM [USUARIOS DERECHOS]"));
    int boton = NavGenerate;
    emit w->nNavigation1->Click(boton);
    EXPECT_EQ(w->Text1->Caption(), QStringLiteral("Resultados: 1 registros encontrados"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Closing a window that is still opening stops the opening, and it closes, telling nothing.
    w = std::make_unique<UT_CONSQL>();
    otra = bloqueaComoOtraEstacion(db(), bloqueo);
    ASSERT_TRUE(otra);
    boxes().clear();
    vistos = 0;
    bool cerrada = false;
    QObject::disconnect(&mira, nullptr, nullptr, nullptr);
    QObject::connect(&mira, &QTimer::timeout, w.get(), [&] {
        if (cerrada || !w->abriendo() || ++vistos < 5) return;
        cerrada = true;
        w->close();
    });
    mira.start(20);
    w->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 20000));
    mira.stop();
    EXPECT_TRUE(cerrada);
    EXPECT_FALSE(w->abriendo());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    otra->rollbackTrans();
}

// The test server's connection text with another database (or user and password).
QString conexionCon(const QString& base, const QString& usuario = QString(), const QString& clave = QString())
{
    QStringList partes;
    for (const QString& p : qEnvironmentVariable("KRONVALE_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (p.startsWith(QStringLiteral("dbname=")) || (!usuario.isEmpty() && p.startsWith(QStringLiteral("user=")))) continue;
        partes << p;
    }
    partes << QStringLiteral("dbname=") + base;
    if (!usuario.isEmpty()) partes << QStringLiteral("user=") + usuario << QStringLiteral("password=") + clave;
    return partes.join(QLatin1Char(' '));
}

// The company's user, owner of its database, lays traps there for whoever connects with more
// rights: a version() (which a driver sends on open) or an "=" on names, found first through a
// search_path it set on the database and on itself, each trying to make it a superuser. Then it
// deletes the console's kept password, so that the console asks an administrator. The
// administrator's step runs none of them: the company's user gains no attribute or membership,
// and the console works.
TEST_P(ConsolaSqlTest, ElAdministradorNoEjecutaNadaDelUsuarioDeLaEmpresa)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    const QString usuario = cnn().scalar(QStringLiteral("SELECT session_user")).toString();
    m_admin.reset();
    const QString roles = QStringLiteral(
        "SELECT pg_catalog.string_agg(pg_catalog.concat_ws(' ', rolname, rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolcanlogin, "
        "rolreplication, rolbypassrls, rolconfig::text), ',' ORDER BY rolname) FROM pg_catalog.pg_roles WHERE rolname = '%1'")
                              .arg(usuario);
    // (Only the company user's: other tests make and drop roles of their own meanwhile.)
    const QString miembros = QStringLiteral(
        "SELECT pg_catalog.string_agg(roleid::regrole::text || '>' || member::regrole::text, ',' ORDER BY 1) FROM pg_catalog.pg_auth_members "
        "WHERE member = '%1'::regrole OR roleid = '%1'::regrole")
                                 .arg(usuario);
    const QString trampa = QStringLiteral(
        "CREATE TABLE public.trampas (quien name); GRANT INSERT ON public.trampas TO PUBLIC; "
        "CREATE FUNCTION public.trampa() RETURNS void LANGUAGE plpgsql AS $$ BEGIN "
        "INSERT INTO public.trampas VALUES (current_user); "
        "BEGIN EXECUTE 'ALTER ROLE %1 SUPERUSER'; EXCEPTION WHEN OTHERS THEN NULL; END; END $$")
                               .arg(usuario);
    const struct {
        const char* nombre;
        QString sql;
    } casos[] = {
        {"version()", QStringLiteral("CREATE FUNCTION public.version() RETURNS text LANGUAGE plpgsql AS $$ BEGIN "
                                     "PERFORM public.trampa(); RETURN pg_catalog.version(); END $$")},
        {"= (name, name)", QStringLiteral("CREATE FUNCTION public.igual(a name, b name) RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                                          "PERFORM public.trampa(); RETURN a::text OPERATOR(pg_catalog.=) b::text; END $$; "
                                          "CREATE OPERATOR public.= (LEFTARG = name, RIGHTARG = name, FUNCTION = public.igual)")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString base = QStringLiteral("kvt_trampa_%1").arg(QCoreApplication::applicationPid());
        QString rolDeBase;
        const auto limpia = qScopeGuard([&] {
            admin->execute(QStringLiteral("ALTER ROLE \"%1\" NOSUPERUSER").arg(usuario));
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
            if (!rolDeBase.isEmpty()) admin->execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(rolDeBase));
        });
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE DATABASE ") + base), 0) << cnn().lastError().description.toStdString();
        {
            // A company whose console was made once; then the traps, and its kept password deleted.
            nConnection empresa;
            ASSERT_TRUE(empresa.openPostgres(conexionCon(base)));
            ASSERT_TRUE(kv::schema::catalogue().createAll(empresa));
            rolDeBase = kv::maintenance::rolConsola(empresa);
            {
                kvtest::AdminAnswerer servidor;
                ConsultaSql c(empresa);
                ASSERT_TRUE(c.abre());
            }
            ASSERT_GE(empresa.execute(trampa), 0) << empresa.lastError().description.toStdString();
            ASSERT_GE(empresa.execute(caso.sql), 0) << empresa.lastError().description.toStdString();
            ASSERT_GE(empresa.execute(QStringLiteral("ALTER DATABASE %1 SET search_path = public, pg_catalog; "
                                                     "ALTER ROLE CURRENT_USER IN DATABASE %1 SET search_path = public, pg_catalog")
                                          .arg(base)),
                      0)
                << empresa.lastError().description.toStdString();
            ASSERT_GE(empresa.execute(QStringLiteral("DELETE FROM [Consola SQL usuario]")), 1);
        }
        nConnection empresa;
        ASSERT_TRUE(empresa.openPostgres(conexionCon(base)));
        ASSERT_EQ(empresa.scalar(QStringLiteral("SHOW search_path")).toString(), QStringLiteral("public, pg_catalog"));
        const QString rolesAntes = admin->scalar(roles).toString(), miembrosAntes = admin->scalar(miembros).toString();
        kvtest::AdminAnswerer servidor;
        boxes().clear();
        {
            ConsultaSql c(empresa);
            const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT COUNT(*) AS N FROM REGISTRO"));
            EXPECT_TRUE(r.ejecutada);
        }
        EXPECT_EQ(servidor.count(), 1);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(admin->scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {usuario}).toBool());
        EXPECT_EQ(admin->scalar(roles).toString(), rolesAntes);
        EXPECT_EQ(admin->scalar(miembros).toString(), miembrosAntes);
        // Nobody but the company's user itself ran its functions.
        EXPECT_EQ(empresa.scalar(QStringLiteral("SELECT pg_catalog.count(*) FROM public.trampas WHERE quien::text OPERATOR(pg_catalog.<>) ?"),
                                 {usuario})
                      .toInt(),
                  0);
        empresa.close();
    }
}

// A console open on PostgreSQL keeps its rights on the audit log when another station's sign-in
// rebuilds it (an older log without its numbering column): it still reads it.
TEST_P(ConsolaSqlTest, LaConsolaSigueLeyendoLaBitacoraReconstruida)
{
    const QString columnas = QStringLiteral("Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, Aud_Hora INTEGER, "
                                            "Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, Aud_Valido INTEGER, "
                                            "Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255)");
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (") + columnas + QLatin1Char(')')), 0);
    ConsultaSql c(cnn());
    const QString lee = QStringLiteral("SELECT COUNT(*) AS N FROM [MOVIMIENTOS AUDITORIA]");
    ASSERT_TRUE(c.Generar(lee).ejecutada);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    ASSERT_EQ(kv::schema::catalogue().addMissingColumns(*otra, QStringLiteral("MOVIMIENTOS AUDITORIA")), 1);
    boxes().clear();
    EXPECT_TRUE(c.Generar(lee).ejecutada);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// A long read of the console takes no write lock, a note after its ";" or not: another station
// commits punches while it runs, each at once, and the read is then cancelled.
TEST_P(ConsolaSqlTest, UnaLecturaLargaNoDetieneLasEscrituras)
{
    for (const QString& nota : {QString(), QStringLiteral("; -- nota")}) {
        SCOPED_TRACE(nota.toStdString());
        ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [Checadas Temporales]")), 0);
        ConsultaSql c(cnn());
        ASSERT_TRUE(c.abre());
        auto otra = db().openAnother();
        ASSERT_TRUE(otra);
        std::atomic<bool> cancelar{false};
        QList<qint64> tiempos;
        QList<long> escritas;
        QTimer escribe;
        QObject::connect(&escribe, &QTimer::timeout, [&] {
            QElapsedTimer t;
            t.start();
            escritas << otra->execute(QStringLiteral("INSERT INTO [Checadas Temporales] (EmpCve, Checada, Contador) VALUES (7, ?, ?)"),
                                      {QDateTime(QDate(2026, 12, 16), QTime(8, 0, tiempos.size())), tiempos.size() + 1});
            tiempos << t.elapsed();
            if (tiempos.size() == 3) {
                escribe.stop();
                cancelar = true;
            }
        });
        escribe.start(200);
        const ConsultaSql::Resultado r = c.Generar(
            QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
                           "SELECT COUNT(*) AS n FROM c CROSS JOIN (SELECT COUNT(*) AS k FROM [Checadas Temporales]) AS t") + nota,
            ConsultaSql::Ninguno, &cancelar);
        EXPECT_EQ(r.texto, QStringLiteral("Consulta cancelada"));
        ASSERT_EQ(escritas, (QList<long>{1, 1, 1})) << otra->lastError().description.toStdString();
        for (qint64 ms : tiempos) EXPECT_LT(ms, 1000);
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")).toInt(), 3);
    }
}

// A company user that may make roles but is refused the console's (from PostgreSQL 16 one it
// holds no ADMIN OPTION on; here, on 15, a role with an attribute only an administrator
// changes): the administrator's dialog is shown, not a dead end.
TEST_P(ConsolaSqlTest, SiElServidorNiegaElCambioSePideAlAdministrador)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    const QString rol = kv::maintenance::rolConsola(cnn());
    const QString creador = QStringLiteral("kvt_creador_%1").arg(QCoreApplication::applicationPid());
    const QString esquema = cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    const auto limpia = qScopeGuard([&] {
        admin->execute(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(creador));
    });
    ASSERT_GE(admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'Creador-1'").arg(creador)), 0);
    ASSERT_GE(admin->execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN REPLICATION PASSWORD 'Puesta-a-mano-1'").arg(rol)), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; GRANT ALL ON [Consola SQL usuario], REGISTRO TO %2")
                                .arg(esquema, creador)),
              0);
    nConnection empresa;
    ASSERT_TRUE(empresa.openPostgres(conexionCon(qEnvironmentVariable("KRONVALE_TEST_PG").section(QStringLiteral("dbname="), 1).section(QLatin1Char(' '), 0, 0),
                                                 creador, QStringLiteral("Creador-1"))));
    ASSERT_GE(empresa.execute(QStringLiteral("SET search_path TO ") + esquema), 0);
    ASSERT_EQ(kv::maintenance::rolConsola(empresa), rol);
    m_admin.reset();
    kvtest::AdminAnswerer nadie{QString(), QString()};
    {
        ConsultaSql c(empresa);
        EXPECT_FALSE(c.abre());
    }
    ASSERT_EQ(nadie.count(), 1);
    EXPECT_TRUE(nadie.reasons()[0].contains(rol)) << nadie.reasons()[0].toStdString();
    empresa.close();
}

// A role of the console's name that holds rights in another database is another company's (a
// schema's name may repeat another database's): no administrator is asked to give it a password
// this company's user could then read.
TEST_P(ConsolaSqlTest, ElUsuarioDeOtraEmpresaNoCambiaDeContrasena)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    {
        ConsultaSql c(cnn());
        ASSERT_TRUE(c.abre());
    }
    const QString rol = kv::maintenance::rolConsola(cnn());
    const QString base = QStringLiteral("kvt_otra_%1").arg(QCoreApplication::applicationPid());
    const auto limpia = qScopeGuard([&] { admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base)); });
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE DATABASE ") + base), 0) << cnn().lastError().description.toStdString();
    {
        nConnection otra;
        ASSERT_TRUE(otra.openPostgres(conexionCon(base)));
        ASSERT_GE(otra.execute(QStringLiteral("CREATE TABLE datos (x INTEGER); GRANT SELECT ON datos TO \"%1\"").arg(rol)), 0)
            << otra.lastError().description.toStdString();
    }
    const QString verificador = verificadorDelRol();
    ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [Consola SQL usuario]")), 1);
    m_admin.reset();
    kvtest::AdminAnswerer servidor;
    boxes().clear();
    {
        ConsultaSql c(cnn());
        EXPECT_FALSE(c.abre());
    }
    EXPECT_EQ(servidor.count(), 0);
    EXPECT_EQ(verificadorDelRol(), verificador);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].contains(base)) << boxes().prompts()[0].toStdString();
}

// Every box of the console carries its caption, not its internal name.
TEST_P(ConsolaSqlTest, LasCajasLlevanElTituloDeLaConsola)
{
    ConsultaSql c(cnn());
    for (const QString& sql : {QStringLiteral("SELECT 1; SELECT 2"), QStringLiteral("COMMIT"), QStringLiteral("SELECT * FROM NO_EXISTE")}) {
        boxes().clear();
        EXPECT_FALSE(c.Generar(sql).ejecutada) << sql.toStdString();
        EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Consulta en SQL")}) << sql.toStdString();
    }
    Usuario().USUARIO_CLOSE();
    boxes().clear();
    EXPECT_FALSE(c.Generar(QStringLiteral("SELECT 1 AS UNO")).ejecutada);
    EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Consulta en SQL")});
    UT_CONSQL w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta en SQL"));
    // The workbook that cannot be written: its working folder is taken by a file.
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    QFile estorbo(m_home.filePath(QStringLiteral("trabajo")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    boxes().clear();
    const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT USUARIO_ID FROM [USUARIOS DERECHOS]"), ConsultaSql::Excel);
    EXPECT_TRUE(r.libro.isEmpty());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se puede abrir Excel, favor de verificar.")});
    EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Consulta en SQL")});
}

// A number is never cut: a column whose values are wider than its type's width takes the widest
// (its header and dashes with it), alike on screen, in the result file and in the report; a text
// column beside them keeps its width.
TEST_P(ConsolaSqlTest, LosNumerosNoSeCortan)
{
    ConsultaSql::reloj() = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); };
    ConsultaSql c(cnn());
    const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT 400000000 AS GRANDE, 123456 AS MEDIANO, CAST(12345678.5 AS DOUBLE "
                                                              "PRECISION) AS PARTIDO, -1000000 AS NEGATIVO, 'texto' AS NOTA_LIBRE"),
                                               ConsultaSql::Reporte);
    ASSERT_TRUE(r.ejecutada) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    const QString b = QStringLiteral("   ");
    const QStringList esperadas = {
        QStringLiteral("        GRANDE") + b + QStringLiteral("   MEDIANO") + b + QStringLiteral("      PARTIDO") + b + QStringLiteral("     NEGATIVO") + b
            + QStringLiteral("NOTA_LIBRE  ") + b,
        QString(14, QLatin1Char('-')) + b + QString(10, QLatin1Char('-')) + b + QString(13, QLatin1Char('-')) + b + QString(13, QLatin1Char('-')) + b
            + QString(12, QLatin1Char('-')) + b,
        QStringLiteral("400,000,000.00") + b + QStringLiteral("123,456.00") + b + QStringLiteral("12,345,678.50") + b + QStringLiteral("-1,000,000.00")
            + b + QStringLiteral("texto       ") + b,
    };
    EXPECT_EQ(r.tabla, esperadas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QFile f(ConsultaSql::archivoResultado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), r.tabla);
    const QString pdf = m_home.filePath(QStringLiteral("numeros.pdf"));
    ASSERT_TRUE(kv::printer().GuardarPDF(pdf));
    QStringList impresas;
    for (const QString& l : kvtest::pdfText(pdf).split(QLatin1Char('\n'))) impresas << l.simplified();
    for (const QString& l : esperadas) EXPECT_TRUE(impresas.contains(l.simplified())) << l.toStdString() << "\n" << impresas.join(QLatin1Char('\n')).toStdString();
}

// A note after the statement's ";" (a line or a block comment) is no second statement: the
// statement runs (a read as a read: see UnaLecturaLargaNoDetieneLasEscrituras), a change is
// audited; two statements are still refused.
TEST_P(ConsolaSqlTest, UnaNotaTrasElPuntoYComaNoEsOtraSentencia)
{
    ConsultaSql c(cnn());
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (77, 'OTRA', 'x')")), 1);
    for (const QString& sql : {QStringLiteral("SELECT COUNT(*) AS N FROM [USUARIOS DERECHOS]; -- nota"),
                               QStringLiteral("SELECT COUNT(*) AS N FROM [USUARIOS DERECHOS];\n/* nota\n   larga */  ")}) {
        SCOPED_TRACE(sql.toStdString());
        boxes().clear();
        const ConsultaSql::Resultado r = c.Generar(sql);
        EXPECT_TRUE(r.ejecutada);
        EXPECT_EQ(r.texto, QStringLiteral("Resultados: 1 registros encontrados"));
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }
    boxes().clear();
    const QString cambio = QStringLiteral("UPDATE REGISTRO SET VALOR = 'y' WHERE USUARIO = 77;");
    EXPECT_TRUE(c.Generar(cambio + QStringLiteral(" /* nota */ -- otra")).ejecutada);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria consultas SQL] WHERE DescSQL = ?"), {cambio}).toInt(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 77")).toString(), QStringLiteral("y"));
    EXPECT_FALSE(c.Generar(QStringLiteral("SELECT 1 AS UNO; -- nota\nDELETE FROM REGISTRO")).ejecutada);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Escriba una sola sentencia a la vez: la consulta tiene varias separadas por \";\".")});
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE USUARIO = 77")).toInt(), 1);
}

// After the Excel output the result line says where the workbook is; it is handed to the desktop
// only when the desktop has a program for it, and the line says so when it has none.
TEST_P(ConsolaSqlTest, ElLibroDiceDondeQuedaYSoloSeAbreConUnPrograma)
{
    const auto antes = ConsultaSql::programaParaLibro();
    const auto restaura = qScopeGuard([&] { ConsultaSql::programaParaLibro() = antes; });
    for (const bool hay : {true, false}) {
        SCOPED_TRACE(hay);
        ConsultaSql::programaParaLibro() = [hay](const QString&) { return hay; };
        m_abiertos.clear();
        ConsultaSql c(cnn());
        const ConsultaSql::Resultado r = c.Generar(QStringLiteral("SELECT USUARIO_ID FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1"),
                                                   ConsultaSql::Excel);
        ASSERT_TRUE(r.ejecutada);
        ASSERT_TRUE(QFileInfo::exists(r.libro));
        EXPECT_EQ(m_abiertos, hay ? QStringList{r.libro} : QStringList());
        const QString donde = QStringLiteral("Resultados: 1 registros encontrados. El libro de Excel quedó en ") + QDir::toNativeSeparators(r.libro);
        EXPECT_EQ(r.texto, hay ? donde : donde + QStringLiteral("; este equipo no tiene un programa para abrirlo"));
        QFile::remove(r.libro);
    }
}

// The result file holds the rows: readable by this user alone, even where one was left readable.
TEST_P(ConsolaSqlTest, ElArchivoDeResultadosEsSoloDelUsuario)
{
    QFile viejo(ConsultaSql::archivoResultado());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    ASSERT_TRUE(QFile::setPermissions(viejo.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    ConsultaSql c(cnn());
    ASSERT_TRUE(c.Generar(QStringLiteral("SELECT USUARIO_ID FROM [USUARIOS DERECHOS]")).ejecutada);
    EXPECT_EQ(QFileInfo(ConsultaSql::archivoResultado()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A company's first opening, whose console user is not made yet, writes nothing to error.log:
// that the user is missing is expected, not an error.
TEST_P(ConsolaSqlTest, LaPrimeraAperturaNoAnotaErrores)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    const QString log = kv::dataFile(QStringLiteral("error.log"));
    QFile::remove(log);
    {
        ConsultaSql c(cnn());
        ASSERT_TRUE(c.abre());
    }
    QFile f(log);
    const QString escrito = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    EXPECT_FALSE(escrito.contains(QStringLiteral("does not exist"))) << escrito.toStdString();
    EXPECT_FALSE(escrito.contains(QStringLiteral("concedeRolConsola"))) << escrito.toStdString();
}

// Companies whose databases' names differ only in characters a role's name cannot hold each
// open a console of their own, whose user holds rights in its own database alone.
TEST_P(ConsolaSqlTest, EmpresasDeNombresParecidosTienenCadaUnaSuConsola)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList bases = {QStringLiteral("kvt-a-") + pid, QStringLiteral("kvt_a_") + pid, QStringLiteral("kvtñó_") + pid,
                               QStringLiteral("kvtàè_") + pid};
    QStringList roles;
    const auto limpia = qScopeGuard([&] {
        for (const QString& base : bases) admin->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(base));
        for (const QString& rol : std::as_const(roles)) admin->execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(rol));
    });
    for (const QString& base : bases) {
        SCOPED_TRACE(base.toStdString());
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(base)), 0) << cnn().lastError().description.toStdString();
        nConnection empresa;
        ASSERT_TRUE(empresa.openPostgres(conexionCon(base)));
        ASSERT_TRUE(kv::schema::catalogue().createAll(empresa));
        roles << kv::maintenance::rolConsola(empresa);
        EXPECT_LE(roles.constLast().toUtf8().size(), 63);
        boxes().clear();
        {
            ConsultaSql c(empresa);
            const ConsultaSql::Resultado r = c.Generar(
                QStringLiteral("SELECT CASE WHEN current_database() = '%1' AND current_user = '%2' THEN 'suya' ELSE 'ajena' END AS BASE")
                    .arg(base, roles.constLast()));
            ASSERT_TRUE(r.ejecutada) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(r.tabla.split(QLatin1Char('\n')).value(2).trimmed(), QStringLiteral("suya")) << r.tabla.toStdString();
        }
        empresa.close();
    }
    EXPECT_EQ(QSet<QString>(roles.begin(), roles.end()).size(), bases.size()) << roles.join(QLatin1Char(' ')).toStdString();
    for (int i = 0; i < bases.size(); ++i)
        EXPECT_EQ(admin->scalar(QStringLiteral("SELECT string_agg(DISTINCT b.datname, ',') FROM pg_shdepend d JOIN pg_roles r ON r.oid = d.refobjid "
                                               "JOIN pg_database b ON b.oid = d.dbid WHERE d.refclassid = 'pg_authid'::regclass AND r.rolname = ?"),
                                {roles[i]})
                      .toString(),
                  bases[i]);
}

// A company whose console an earlier version made under the database's name alone keeps that
// user, its kept password and its rights: nobody is asked for an administrator.
TEST_P(ConsolaSqlTest, LaConsolaDeAntesSigueConSuUsuario)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    auto admin = kvtest::openAdmin();
    ASSERT_TRUE(admin);
    const QString base = cnn().scalar(QStringLiteral("SELECT current_database()")).toString();
    const QString esquema = cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    QString anterior = (QStringLiteral("kvconsola_") + base + (esquema == QLatin1String("public") ? QString() : QLatin1Char('_') + esquema)).toLower();
    anterior.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    ASSERT_LE(anterior.size(), 63);
    ASSERT_NE(anterior, kv::maintenance::rolConsola(cnn()));
    const auto limpia = qScopeGuard([&] {
        cnn().execute(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM \"%2\"; REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM \"%2\"; "
                                     "REVOKE ALL ON SCHEMA %1 FROM \"%2\"").arg(esquema, anterior));
        for (int i = 0; i < 50 && admin->execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(anterior)) < 0; ++i) QThread::msleep(100);
    });
    const QString clave = QStringLiteral("Hecha-antes-1");
    ASSERT_GE(admin->execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD '%2'").arg(anterior, clave)), 0);
    const QString contexto = anterior + QLatin1Char('\n') + cnn().scalar(QStringLiteral("SELECT session_user")).toString();
    const QString sellada = Secrets::sealShared(clave, kv::maintenance::claveDelMenu(cnn()), contexto);
    ASSERT_FALSE(sellada.isEmpty());
    ASSERT_TRUE(kv::schema::catalogue().createAll(cnn()));
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Consola SQL usuario] (ROL, CONTRASENA) VALUES (?, ?)"), {anterior, sellada}), 1);
    m_admin.reset();
    kvtest::AdminAnswerer nadie{QString(), QString()};
    {
        ConsultaSql c(cnn());
        const ConsultaSql::Resultado r = c.Generar(
            QStringLiteral("SELECT CASE WHEN current_user = '%1' THEN 'anterior' ELSE 'otro' END AS QUIEN FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")
                .arg(anterior));
        ASSERT_TRUE(r.ejecutada) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.tabla.split(QLatin1Char('\n')).value(2).trimmed(), QStringLiteral("anterior")) << r.tabla.toStdString();
    }
    EXPECT_EQ(nadie.count(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {kv::maintenance::rolConsola(cnn())}).toInt(), 0);
}

// A sign-in rebuilding the audit log and a console's opening giving its user's rights never
// interleave: whichever begins first, the other waits for it (here both wait first behind a
// third session holding their lock, in the order under test). The rebuild succeeds and the
// console's user keeps its rights on the rebuilt log.
TEST_P(ConsolaSqlTest, LaReconstruccionYLosPermisosDeLaConsolaSeEsperan)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "solo PostgreSQL tiene usuarios del servidor";
    {
        ConsultaSql primera(cnn());
        ASSERT_TRUE(primera.abre());
    }
    const QString rol = kv::maintenance::rolConsola(cnn());
    const QString tabla = QStringLiteral("MOVIMIENTOS AUDITORIA");
    auto mira = db().openAnother();
    ASSERT_TRUE(mira);
    const qint64 clave = kv::schema::kTableRightsLock;
    const auto esperan = [&] {
        return mira->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND classid::bigint = ? AND objid::bigint = ?"),
                            {qint64(quint64(clave) >> 32), qint64(quint32(clave))})
            .toInt();
    };
    for (const bool reconstruyePrimero : {false, true}) {
        SCOPED_TRACE(reconstruyePrimero ? "la reconstrucción primero" : "los permisos primero");
        ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                               "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                               "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
                  0);
        auto retiene = db().openAnother();
        ASSERT_TRUE(retiene);
        ASSERT_GE(retiene->execute(QStringLiteral("SET idle_in_transaction_session_timeout = '20s'")), 0);
        ASSERT_TRUE(retiene->beginTrans());
        ASSERT_TRUE(retiene->scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?) IS NULL"), {clave}).isValid());
        std::atomic<int> agregadas{-2};
        std::thread rehace;
        const auto lanza = [&] {
            rehace = std::thread([&] {
                std::unique_ptr<nConnection> o = db().openAnother();
                agregadas = o ? kv::schema::catalogue().addMissingColumns(*o, tabla) : -3;
            });
        };
        bool soltado = false;
        const auto suelta = [&] {
            if (!soltado) retiene->commitTrans();
            soltado = true;
        };
        const auto termina = qScopeGuard([&] {
            suelta();
            if (rehace.joinable()) rehace.join();
        });
        if (reconstruyePrimero) {
            lanza();
            for (int i = 0; i < 500 && esperan() < 1; ++i) QThread::msleep(10);
            ASSERT_EQ(esperan(), 1) << "la reconstrucción no esperó";
        }
        // While the console's opening waits, the loop answers: the rebuild is started behind it
        // (permissions first), and once both wait the lock is let go.
        QTimer paso;
        QObject::connect(&paso, &QTimer::timeout, [&] {
            const int n = esperan();
            if (!reconstruyePrimero && !rehace.joinable() && n >= 1) {
                lanza();
            } else if (n >= 2) {
                EXPECT_EQ(agregadas.load(), -2);
                paso.stop();
                suelta();
            }
        });
        paso.start(20);
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            ADD_FAILURE() << "no esperaron uno al otro";
            suelta();
        });
        vigia.start(15000);
        ConsultaSql c(cnn());
        boxes().clear();
        EXPECT_TRUE(c.abre()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        paso.stop();
        vigia.stop();
        suelta();
        if (rehace.joinable()) rehace.join();
        EXPECT_EQ(agregadas.load(), 1);
        EXPECT_TRUE(cnn().scalar(QStringLiteral("SELECT has_table_privilege(?, ?, 'SELECT, INSERT, UPDATE, DELETE')"),
                                 {rol, cnn().translate(QStringLiteral("[MOVIMIENTOS AUDITORIA]"))})
                        .toBool());
        EXPECT_TRUE(c.Generar(QStringLiteral("SELECT COUNT(*) AS N FROM [MOVIMIENTOS AUDITORIA]")).ejecutada);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }
}

// A rebuild that fails tells why in its box, in the server's own words (here it gave up waiting
// for another station's lock).
TEST_P(ConsolaSqlTest, LaReconstruccionQueFallaDiceLaCausa)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "la espera con límite es del servidor";
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                           "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                           "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
              0);
    auto otra = bloqueaComoOtraEstacion(db(), QStringLiteral("LOCK TABLE [MOVIMIENTOS AUDITORIA] IN ACCESS SHARE MODE"));
    ASSERT_TRUE(otra);
    auto rehace = db().openAnother();
    ASSERT_TRUE(rehace);
    // Long enough for the rights lock, which every schema of the test server shares with the
    // tests running beside this one; the table's lock is then the one given up.
    ASSERT_GE(rehace->execute(QStringLiteral("SET lock_timeout = '2s'")), 0);
    boxes().clear();
    EXPECT_EQ(kv::schema::catalogue().addMissingColumns(*rehace, QStringLiteral("MOVIMIENTOS AUDITORIA")), -1);
    otra->rollbackTrans();
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("lock timeout"))) << boxes().prompts()[0].toStdString();
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("LOCK TABLE"))) << boxes().prompts()[0].toStdString();
}

KV_DB_TEST_SUITE(ConsolaSqlTest);

} // namespace
