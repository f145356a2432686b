// Import from the clock software's database: mdb-export's output read back, the same rows from
// an SQLite copy of the five tables, and the four jobs through the window's buttons.
#include "common/Fixture.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "engine/cHorario.h"
#include "maintenance/RelojSw.h"
#include "maintenance/UT_IMPORTARDATOS.h"
#include "test_respaldo_esquema.h"
#include "tests/common/TestDb.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using kv::maintenance::FuenteRelojSw;
using kv::maintenance::ImportaRelojSw;
using kv::maintenance::LectorMdb;

namespace {

// The five tables in an SQLite file, typed as the vendor's database types them.
class RswFuenteSqlite : public FuenteRelojSw {
public:
    // The connection is opened here and held as a member, so leer can be called once per table on
    // the same open file.
    explicit RswFuenteSqlite(const QString& archivo) : m_archivo(archivo) { m_cnn.openSqlite(archivo, false, true); }
    // Reads a whole table in one query. The name is joined into the text because SQL does not let
    // a table name be a bound parameter. The list is cleared before the query, so after a failure
    // the caller holds no rows from an earlier table, only the connection's error text.
    bool leer(const QString& tabla, QList<QVariantMap>* filas, QString* error) override
    {
        filas->clear();
        nRecordset rs = m_cnn.open(QStringLiteral("SELECT * FROM ") + tabla);
        if (!rs.ok()) {
            *error = m_cnn.lastError().description;
            return false;
        }
        for (; !rs.eof(); rs.moveNext()) {
            QVariantMap m;
            // Keys are stored in upper case, so a lookup such as "NAME" does not depend on how the
            // table spells its columns.
            for (int i = 0; i < rs.fieldCount(); ++i) m.insert(rs.fieldName(i).toUpper(), rs.value(i));
            filas->append(m);
        }
        return true;
    }
    QString origen() const override { return m_archivo; }

private:
    QString m_archivo;
    nConnection m_cnn;
};

// The same content as the recorded mdb-export output in tests/fixtures/relojsw.
bool rswCreaSqlite(const QString& archivo)
{
    // Builds the file the SQLite source later opens. Any change to the rows here has to be matched
    // in the recorded export, since LasDosFuentesDanLasMismasFilas compares the two sources row by
    // row.
    nConnection c;
    if (!c.openSqlite(archivo)) return false;
    // Each CREATE precedes the INSERT that fills it. The rows carry the edge cases the tests count
    // on: run 3 has no details, detail 9 has no run, run 1200 works only day 7, class 2 crosses
    // midnight, class 3 starts and ends at the same hour, and badge 'ABC' is no number. The
    // details leave their own STARTTIME and ENDTIME empty, so the hours can come only from
    // SchClass. User 10's later assignment is stored first, to show that the reader sorts.
    const char* sentencias[] = {
        "CREATE TABLE NUM_RUN (NUM_RUNID INTEGER, OLDID INTEGER, NAME TEXT, STARTDATE DATETIME, ENDDATE DATETIME, CYLE INTEGER, UNITS INTEGER)",
        "INSERT INTO NUM_RUN VALUES (1,-1,'Matutino','2000-01-01 00:00:00','2099-12-31 00:00:00',1,1),"
        "(2,-1,'Nocturno, \"rotativo\"','2000-01-01 00:00:00','2099-12-31 00:00:00',1,1),(3,-1,'Sin dias',NULL,NULL,1,1),"
        "(5,-1,'Mixto','2000-01-01 00:00:00','2099-12-31 00:00:00',1,1),(1200,-1,'Domingos','2000-01-01 00:00:00',NULL,1,1)",
        "CREATE TABLE SchClass (SCHCLASSID INTEGER, SCHNAME TEXT, STARTTIME DATETIME, ENDTIME DATETIME, LATEMINUTES INTEGER)",
        "INSERT INTO SchClass VALUES (1,'Oficina','1899-12-30 08:00:00','1899-12-30 17:00:00',10),"
        "(2,'Noche','1899-12-30 22:00:00','1899-12-30 06:00:00',10),(3,'Guardia','1899-12-30 08:00:00','1899-12-30 08:00:00',0),"
        "(4,'Planta','1899-12-30 07:30:00','1899-12-30 15:00:00',5)",
        "CREATE TABLE NUM_RUN_DEIL (NUM_RUNID INTEGER, STARTTIME DATETIME, ENDTIME DATETIME, SDAYS INTEGER, EDAYS INTEGER, "
        "SCHCLASSID INTEGER, OVERTIME INTEGER)",
        "INSERT INTO NUM_RUN_DEIL (NUM_RUNID, SDAYS, SCHCLASSID) VALUES (1,1,1),(1,2,1),(1,3,1),(1,4,1),(1,5,1),(2,1,2),(2,2,2),"
        "(2,3,2),(2,4,2),(2,5,3),(5,6,4),(5,1,4),(5,2,4),(5,3,4),(5,4,4),(5,5,4),(1200,7,1),(9,1,1)",
        "CREATE TABLE USERINFO (USERID INTEGER, BADGENUMBER TEXT, SSN TEXT, NAME TEXT)",
        "INSERT INTO USERINFO VALUES (10,'12',NULL,'PEREZ LOPEZ JUAN'),(11,'305','','RUIZ ANA'),(12,'0007',NULL,'DIAZ, LUIS'),"
        "(13,'ABC',NULL,'VISITA'),(14,'99',NULL,'SIN HORARIO')",
        "CREATE TABLE USER_OF_RUN (USERID INTEGER, NUM_OF_RUN_ID INTEGER, STARTDATE DATETIME, ENDDATE DATETIME, ISNOTOF_RUN INTEGER, "
        "ORDER_RUN INTEGER)",
        "INSERT INTO USER_OF_RUN VALUES (10,2,'2025-07-01 00:00:00','2099-12-31 00:00:00',0,NULL),"
        "(10,1,'2025-01-01 00:00:00','2025-06-30 00:00:00',0,NULL),(11,5,'2025-03-01 00:00:00','2099-12-31 00:00:00',0,NULL),"
        "(12,1200,'2025-02-01 00:00:00','2099-12-31 00:00:00',0,NULL),(13,1,'2025-01-01 00:00:00','2099-12-31 00:00:00',0,NULL)",
    };
    // A negative result is a refused statement; the first one ends the build, and the fixture's
    // SetUp then fails instead of testing on half the tables.
    for (const char* s : sentencias)
        if (c.execute(QString::fromUtf8(s)) < 0) return false;
    return true;
}

// A stand-in for mdb-export that checks its arguments and prints the recorded output of the
// table asked for.
QString rswProgramaGrabado(const QTemporaryDir& dir)
{
    // The script is written inside the caller's temporary directory, so the returned path is good
    // only while that directory lives.
    const QString ruta = dir.filePath(QStringLiteral("mdb-export"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    // The script exits with 2 on wrong arguments, and with 1 when the database file or the table's
    // recording is absent, the latter with a message on stderr. The database is only tested for
    // existence, so an empty file will do. The arg call replaces just %1, the fixture folder: the
    // date format's %Y, %m and the rest have no digit after the percent sign and stay as written.
    f.write(QStringLiteral("#!/bin/sh\n"
                           "[ \"$1\" = -D ] && [ \"$3\" = -T ] && [ \"$2\" = '%Y-%m-%d %H:%M:%S' ] || { echo bad args >&2; exit 2; }\n"
                           "[ -f \"$5\" ] || exit 1\n"
                           "f='%1'/\"$6\".csv\n"
                           "[ -f \"$f\" ] || { echo \"Table $6 not found\" >&2; exit 1; }\n"
                           "cat \"$f\"\n")
                .arg(kvtest::fixturePath(QStringLiteral("relojsw")))
                .toUtf8());
    // Closed before use: this flushes the text, and Linux refuses to execute a file that is still
    // open for writing.
    f.close();
    // A newly written file has no execute permission, and without it the reader could not start
    // the script.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return ruta;
}

// Feeds raw bytes straight to the parser, with no program or file involved. Each case has two
// columns, A and B, and the refused ones must also leave an error text.
TEST(RelojSwCsv, LeeLaSalidaDeMdbExport)
{
    struct Caso {
        const char* nombre;
        QByteArray salida;
        bool ok;
        QList<QVariantList> filas; // A, B per row; an invalid QVariant is Null
    };
    // A default QVariant is invalid, which the comparison below takes as the expected Null.
    const QVariant nulo;
    const Caso casos[] = {
        {"plain and quoted", "A,B\n1,\"uno\"\n", true, {{QStringLiteral("1"), QStringLiteral("uno")}}},
        {"comma and doubled quote inside quotes", "A,B\n\"x, \"\"y\"\"\",2\n", true, {{QStringLiteral("x, \"y\""), QStringLiteral("2")}}},
        {"unquoted empty is Null, quoted empty is text", "A,B\n,\"\"\n", true, {{nulo, QString(QLatin1String(""))}}},
        {"line break inside quotes, CR LF rows, no last line end", "A,B\r\n\"a\nb\",3\r\n4,5", true,
         {{QStringLiteral("a\nb"), QStringLiteral("3")}, {QStringLiteral("4"), QStringLiteral("5")}}},
        {"header only", "A,B\n", true, {}},
        {"unclosed quote", "A,B\n\"abc,1\n", false, {}},
        {"row with a field too many", "A,B\n1,2,3\n", false, {}},
    };
    for (const Caso& c : casos) {
        QList<QVariantMap> filas;
        QString error;
        EXPECT_EQ(LectorMdb::leeCsv(c.salida, &filas, &error), c.ok) << c.nombre;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.nombre;
            // For refused output only the result and the error are checked; what the list holds
            // then is left open.
            continue;
        }
        // Fatal on purpose: the loop below indexes the expected rows by the position of the read
        // ones.
        ASSERT_EQ(filas.size(), c.filas.size()) << c.nombre;
        for (qsizetype i = 0; i < filas.size(); ++i) {
            for (int k = 0; k < 2; ++k) {
                const QVariant v = filas[i].value(k ? QStringLiteral("B") : QStringLiteral("A"));
                const QVariant& esperado = c.filas[i][k];
                // A column absent from the map, an invalid value and a null value all count as
                // Null here, so the parser may use any of the three.
                EXPECT_EQ(v.isValid() && !v.isNull(), esperado.isValid()) << c.nombre;
                if (esperado.isValid()) {
                    EXPECT_EQ(v.toString(), esperado.toString()) << c.nombre;
                }
            }
        }
    }
}

// One good read first, then a table, a database file and a program that do not exist. Each error
// has to name what was lacking, since that text is what the user gets to see.
TEST(RelojSwCsv, ProgramaArchivoYTablaQueFaltan)
{
    QTemporaryDir dir;
    const QString programa = rswProgramaGrabado(dir);
    const QString mdb = dir.filePath(QStringLiteral("att2000.mdb"));
    // Creates an empty file. The script checks only that it exists and takes the rows from the
    // recordings.
    QFile(mdb).open(QIODevice::WriteOnly);
    QList<QVariantMap> filas;
    QString error;

    ASSERT_TRUE(LectorMdb(mdb, programa).leer(QStringLiteral("NUM_RUN"), &filas, &error)) << error.toStdString();
    // All five runs come back, run 3 with its empty dates included: the reader does not filter,
    // that is left to ImportaRelojSw.
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[1].value(QStringLiteral("NAME")).toString(), QStringLiteral("Nocturno, \"rotativo\""));
    EXPECT_TRUE(filas[2].value(QStringLiteral("STARTDATE")).isNull());

    EXPECT_FALSE(LectorMdb(mdb, programa).leer(QStringLiteral("NO_EXISTE"), &filas, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("NO_EXISTE"))) << error.toStdString();
    EXPECT_FALSE(LectorMdb(dir.filePath(QStringLiteral("otra.mdb")), programa).leer(QStringLiteral("NUM_RUN"), &filas, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("otra.mdb"))) << error.toStdString();
    // When the program itself cannot be started, the message names the package that provides it,
    // not just the path.
    EXPECT_FALSE(LectorMdb(mdb, dir.filePath(QStringLiteral("sin-programa"))).leer(QStringLiteral("NUM_RUN"), &filas, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mdbtools"))) << error.toStdString();
}

// The real mdb-export takes the reader's arguments; a file that is no Access database is refused
// with its own words.
TEST(RelojSwCsv, ElProgramaRealAceptaLosArgumentos)
{
    // Depends on the machine, so it is skipped, not failed, where the program is not on the PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty()) GTEST_SKIP() << "mdbtools is not installed";
    QTemporaryDir dir;
    const QString mdb = dir.filePath(QStringLiteral("att2000.mdb"));
    QFile f(mdb);
    f.open(QIODevice::WriteOnly);
    // The file exists but its hundred bytes are no database, so the program gets past its
    // arguments and fails on the content.
    f.write(QByteArray(100, 'x'));
    f.close();
    QList<QVariantMap> filas;
    QString error;
    // Built without a program path, so the reader uses its own default and not the recorded
    // script.
    EXPECT_FALSE(LectorMdb(mdb).leer(QStringLiteral("NUM_RUN"), &filas, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo leer la tabla NUM_RUN de "))) << error.toStdString();
    // A refused argument would make the program print its usage or complain of an option. With
    // neither word in the error, the failure came from the file and the arguments were accepted.
    EXPECT_FALSE(error.contains(QStringLiteral("Usage"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("option"), Qt::CaseInsensitive)) << error.toStdString();
}

// Gives each database test a company schema plus both forms of the clock database in a temporary
// directory of its own, removed with the test. The sqlite() and grabado() factories choose which
// form a window or an ImportaRelojSw reads.
class RelojSwTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (IsSkipped()) return;
        m_sqlite = m_dir.filePath(QStringLiteral("att2000.sqlite"));
        ASSERT_TRUE(rswCreaSqlite(m_sqlite));
        m_programa = rswProgramaGrabado(m_dir);
        m_mdb = m_dir.filePath(QStringLiteral("att2000.mdb"));
        QFile(m_mdb).open(QIODevice::WriteOnly);
    }
    // The path is copied into the lambda, so the factory does not refer back to the fixture, and
    // each call gives a new source with its own connection.
    ImportaRelojSw::Fabrica sqlite() const
    {
        const QString f = m_sqlite;
        return [f] { return std::make_unique<RswFuenteSqlite>(f); };
    }
    ImportaRelojSw::Fabrica grabado() const
    {
        const QString f = m_mdb, p = m_programa;
        return [f, p] { return std::make_unique<LectorMdb>(f, p); };
    }
    // The assertion leaves only this helper when it fails; the calling test is marked failed but
    // carries on with its next line.
    void exec(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString(); }
    long contar(const QString& sql) { return long(cnn().scalar(sql).toLongLong()); }
    QString texto(const QString& sql) { return cnn().scalar(sql).toString(); }
    QTemporaryDir m_dir;
    QString m_sqlite, m_mdb, m_programa;
};

// Runs the same queries over both sources and compares them field by field, then checks one of
// them against known values, so that two equal but wrong results would not pass.
TEST_P(RelojSwTest, LasDosFuentesDanLasMismasFilas)
{
    ImportaRelojSw a(sqlite()), b(grabado());
    QList<ImportaRelojSw::DiaHorario> da, db;
    QList<ImportaRelojSw::Asignacion> aa, ab;
    ASSERT_TRUE(a.diasHorario(&da));
    ASSERT_TRUE(b.diasHorario(&db));
    ASSERT_TRUE(a.asignaciones(&aa));
    ASSERT_TRUE(b.asignaciones(&ab));
    // Schedule 3 has no scheduled day and schedule 9 is not in NUM_RUN: neither gives a row.
    ASSERT_EQ(da.size(), 17);
    ASSERT_EQ(db.size(), da.size());
    for (qsizetype i = 0; i < da.size(); ++i) {
        EXPECT_EQ(da[i].horario, db[i].horario);
        EXPECT_EQ(da[i].nombre, db[i].nombre);
        EXPECT_EQ(da[i].dia, db[i].dia);
        EXPECT_EQ(da[i].inicio, db[i].inicio);
        EXPECT_EQ(da[i].fin, db[i].fin);
    }
    // Index 5 is the first row of schedule 2, after the five weekdays of schedule 1. Its name
    // holds a comma and quotes, and its end is earlier than its start.
    EXPECT_EQ(da[5].horario, 2);
    EXPECT_EQ(da[5].nombre, QStringLiteral("Nocturno, \"rotativo\""));
    EXPECT_EQ(da[5].inicio, QTime(22, 0));
    EXPECT_EQ(da[5].fin, QTime(6, 0));
    // Ordered by badge number, "0007" as 7; a badge that is no number is left out.
    ASSERT_EQ(aa.size(), 4);
    ASSERT_EQ(ab.size(), 4);
    // Pairs of badge number and schedule. Badge 12 appears twice, ordered by start date although
    // the table stores the July row first. Badge 99 has no assignment and gives no row.
    const long esperados[4][2] = {{7, 1200}, {12, 1}, {12, 2}, {305, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(aa[i].empleado, esperados[i][0]);
        EXPECT_EQ(aa[i].horario, esperados[i][1]);
        EXPECT_EQ(ab[i].empleado, aa[i].empleado);
        EXPECT_EQ(ab[i].horario, aa[i].horario);
        EXPECT_EQ(ab[i].desde, aa[i].desde);
    }
    EXPECT_EQ(aa[1].desde, QDate(2025, 1, 1));
    EXPECT_EQ(aa[2].desde, QDate(2025, 7, 1));
}

TEST(RelojSwHoras, HorasDeUnDia)
{
    struct Caso {
        QTime inicio, fin;
        double horas;
    };
    // An end not later than the start falls on the next day: 22:00 to 06:00 is 8 hours, and 08:00
    // to 08:00 is 24, not 0. Results are rounded to two decimals: 23:50 to 00:10 is 20 minutes,
    // 0.333 of an hour, expected as 0.33.
    const Caso casos[] = {
        {QTime(8, 0), QTime(17, 0), 9},  {QTime(22, 0), QTime(6, 0), 8}, {QTime(8, 0), QTime(8, 0), 24},
        {QTime(7, 30), QTime(15, 0), 7.5}, {QTime(23, 50), QTime(0, 10), 0.33},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(ImportaRelojSw::horasDia(c.inicio, c.fin), c.horas) << c.inicio.toString().toStdString();
}

// Exports the clock's schedules as shifts through the window, reads the rows back as text and
// through cHorario, then exports again over the existing keys.
TEST_P(RelojSwTest, ExportaTurnosConSusHoras)
{
    UT_IMPORTARDATOS w(nullptr, grabado());
    emit w.nButton2->Click();
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("terminado")});
    // Five runs are in the clock's table but four shifts are written: run 3 has no scheduled days.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO TURNOS]"), 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO TURNOS] WHERE Clave = 3"), 0);
    struct Caso {
        int clave;
        const char* lunes;
        const char* viernes;
        const char* sabado;
        const char* horas;
    };
    // Hours are listed Monday to Sunday, with 0 on a day off. Schedule 2 works four nights of 8
    // hours and a Friday guard from 08:00 to 08:00, hence "8,8,8,8,24,0,0". A day off is stored as
    // "|||", with its separators kept.
    const Caso casos[] = {
        {1, "0800|1700||", "0800|1700||", "|||", "9,9,9,9,9,0,0"},
        {2, "2200|0600||", "0800|0800||", "|||", "8,8,8,8,24,0,0"},
        {5, "0730|1500||", "0730|1500||", "0730|1500||", "7.5,7.5,7.5,7.5,7.5,7.5,0"},
        {1200, "|||", "|||", "|||", "0,0,0,0,0,0,9"},
    };
    for (const Caso& c : casos) {
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO TURNOS] WHERE Clave = ?"), {c.clave});
        ASSERT_FALSE(rs.eof()) << c.clave;
        EXPECT_EQ(rs.text(QStringLiteral("Lunes")), QString::fromLatin1(c.lunes)) << c.clave;
        EXPECT_EQ(rs.text(QStringLiteral("Viernes")), QString::fromLatin1(c.viernes)) << c.clave;
        EXPECT_EQ(rs.text(QStringLiteral("Sabado")), QString::fromLatin1(c.sabado)) << c.clave;
        EXPECT_EQ(rs.text(QStringLiteral("HorasPago")), QString::fromLatin1(c.horas)) << c.clave;
        EXPECT_EQ(rs.text(QStringLiteral("HorasxDia")), QString::fromLatin1(c.horas)) << c.clave;
        // The tolerances are the same for each shift and are not taken from the clock: the class
        // used by schedule 5 has LATEMINUTES 5 and its shift still gets 10.
        EXPECT_EQ(rs.toLong(QStringLiteral("Tolerancia")), 10);
        EXPECT_EQ(rs.toLong(QStringLiteral("RetardoMayor")), 25);
        EXPECT_EQ(rs.toLong(QStringLiteral("TipoTurno")), 1);
        EXPECT_EQ(rs.text(QStringLiteral("ToleranciaSegunda")), QStringLiteral("0|0|0|0"));
        EXPECT_EQ(rs.text(QStringLiteral("ChkComida")), QStringLiteral("N"));
    }
    EXPECT_EQ(texto("SELECT Nombre FROM [CATALOGO TURNOS] WHERE Clave = 2"), QStringLiteral("Nocturno, \"rotativo\""));
    // The engine reads the new shift back: Monday 22:00 to 06:00, no Saturday.
    cHorario h;
    // Loads the shifts from the database, so it must come after the export.
    h.Leer();
    bool hay = false;
    // Asks for Monday of shift 2. The hour comes back in seconds from midnight: 22 × 3600 = 79200.
    EXPECT_EQ(h.ObtenerHorario(1, 2, 1, hay), 22 * 3600);
    EXPECT_TRUE(hay);
    // Only the flag matters here. It was left true by the call above, so the engine itself has to
    // set it to false for the day off.
    h.ObtenerHorario(6, 2, 1, hay);
    EXPECT_FALSE(hay);

    // A second export meets the keys already there: reported, the job ends, nothing added.
    boxes().clear();
    // The boxes were cleared just before; otherwise the "terminado" of the first export would
    // still be in the list and the next check would fail.
    emit w.nButton2->Click();
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("terminado")));
    EXPECT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO TURNOS]"), 4);
}

TEST_P(RelojSwTest, AsignaHorariosReemplazaLosDescansosDeCadaEmpleado)
{
    // Employee 12 had three rows; employee 50 is not in the clock software and keeps his.
    struct Antes {
        long emp;
        QDate desde;
        const char* dia;
        const char* turnos;
    };
    // Mov_Dia has one letter per day, Monday to Sunday, with S for a rest day. The old rows use
    // schedule 9 and other patterns, so any of them left behind would show.
    for (const Antes& a : {Antes{12, QDate(2024, 1, 1), "SNNNNNS", "9"}, Antes{12, QDate(2025, 1, 1), "SSNNNNN", "9"},
                           Antes{12, QDate(2025, 9, 1), "NNNNNNN", "9"}, Antes{50, QDate(2024, 1, 1), "NNNNNSS", "4"}})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos) VALUES (?, ?, ?, ?)"),
                                {qlonglong(a.emp), a.desde, QString::fromLatin1(a.dia), QString::fromLatin1(a.turnos)}),
                  1);
    UT_IMPORTARDATOS w(nullptr, sqlite());
    emit w.nButton1->Click();
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("terminado, total 0")});
    EXPECT_EQ(w.nGrid1->Rows(), 10000);

    struct Caso {
        long emp;
        QDate desde;
        const char* dia;
        const char* turnos;
    };
    const Caso casos[] = {
        {12, QDate(2025, 1, 1), "NNNNNSS", "1"},
        {12, QDate(2025, 7, 1), "NNNNNSS", "2"},
        {305, QDate(2025, 3, 1), "NNNNNNS", "5"},
        {7, QDate(2025, 2, 1), "SSSSSSN", "1200"}, // a schedule number above 999 keeps its pattern
        {50, QDate(2024, 1, 1), "NNNNNSS", "4"},
    };
    // Two rows for employee 12 and one each for 305, 7 and 50. The three old rows of 12 are gone,
    // including the one dated 2025-09-01, which no new row overwrites by date.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), 5);
    for (const Caso& c : casos) {
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                                   {qlonglong(c.emp), c.desde});
        ASSERT_FALSE(rs.eof()) << c.emp;
        EXPECT_EQ(rs.text(QStringLiteral("Mov_Dia")), QString::fromLatin1(c.dia)) << c.emp;
        EXPECT_EQ(rs.text(QStringLiteral("Mov_Turnos")), QString::fromLatin1(c.turnos)) << c.emp;
    }
    // Run twice, the rows are the same.
    emit w.nButton1->Click();
    // A run that only added rows would leave four here.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 12"), 2);
}

// A row is rewritten only when it marks no rest day, its schedule is not 83, and the clock's data
// gives a pattern for that schedule. Each case but two breaks one of these conditions and must
// stay as it was.
TEST_P(RelojSwTest, CorrigeSoloLosRenglonesSinDescanso)
{
    struct Caso {
        long emp;
        const char* antes;
        const char* turnos;
        const char* despues;
    };
    const Caso casos[] = {
        {40, "NNNNNNN", "83", "NNNNNNN"},   // schedule 83 is left alone
        {41, "NNNNNNN", "5", "NNNNNNS"},
        {42, "NNNNNNN", "1200", "SSSSSSN"}, // any schedule number
        {43, "NNNNNSS", "5", "NNNNNSS"},    // a row that marks rest days
        {44, "NNNNNNN", "77", "NNNNNNN"},   // a schedule the clock software lacks: no pattern to give
        {45, "NNNNNNN", "3", "NNNNNNN"},    // a schedule without scheduled days
    };
    // One row per employee, all on the same date, so the query by employee further down finds
    // exactly the row of its case.
    for (const Caso& c : casos)
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos) VALUES (%1, '2025-01-01', '%2', '%3')")
                 .arg(c.emp)
                 .arg(QString::fromLatin1(c.antes), QString::fromLatin1(c.turnos)));
    UT_IMPORTARDATOS w(nullptr, grabado());
    emit w.nButton4->Click();
    for (const Caso& c : casos)
        EXPECT_EQ(texto(QStringLiteral("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = %1").arg(c.emp)),
                  QString::fromLatin1(c.despues))
            << c.emp;
}

// Rest days come from the company's own shift catalogue, not from the clock: shift 2 here works on
// Saturday, while schedule 2 of the clock database does not, and "NNNNNNS" is expected.
TEST_P(RelojSwTest, DescansosDelArchivoDeEmpleadosDesdeSusTurnos)
{
    // Shift 1 works Monday to Friday, 2 Monday to Saturday.
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
         "(1, 'A', '800|1700||', '800|1700||', '800|1700||', '800|1700||', '800|1700||', '|||', '|||')");
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
         "(2, 'B', '800|1700||', '800|1700||', '800|1700||', '800|1700||', '800|1700||', '800|1300||', '|||')");
    struct Caso {
        long emp;
        int t1, t2, t3;
        const char* despues;
    };
    // The first shift gives the rest days; the following ones are only compared with it. Employee
    // 21 has shifts 2, 0, 1: reading stops at the 0, so shift 1 is not compared and he is not
    // listed. Employee 22 has 1, 1, 2: the third differs, so he is listed.
    const Caso casos[] = {
        {12, 1, 2, 0, "NNNNNSS"},  // listed: the second shift rests on other days (a beep)
        {20, 0, 2, 0, "SNNNNNS"},  // no first shift: his rest days stay
        {21, 2, 0, 1, "NNNNNNS"},  // the shifts end at the first 0
        {22, 1, 1, 2, "NNNNNSS"},  // listed, three shifts (no beep)
        {305, 2, 2, 0, "NNNNNNS"}, // the same rest days: not listed
    };
    // All start with "SNNNNNS", a pattern neither shift produces, so an employee who was skipped
    // can be told from one who was updated.
    for (const Caso& c : casos)
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NTURNO, NTURNO2, NTURNO3, NDIASDESC, NVIGENTE) "
                            "VALUES (%1, 'E', %2, %3, %4, 'SNNNNNS', 1)")
                 .arg(c.emp)
                 .arg(c.t1)
                 .arg(c.t2)
                 .arg(c.t3));
    UT_IMPORTARDATOS w(nullptr, sqlite());
    int pitidos = 0;
    // Counts the beeps in place of sounding them; it has to be set before the click that runs the
    // job.
    w.importa().pitido = [&] { ++pitidos; };
    emit w.nButton3->Click();
    // The list puts a comma before each number, the first one too. Both 12 and 22 are in it, but
    // only 12 beeps.
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral(",12,22")});
    EXPECT_EQ(pitidos, 1);
    for (const Caso& c : casos)
        EXPECT_EQ(texto(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = %1").arg(c.emp)),
                  QString::fromLatin1(c.despues))
            << c.emp;
}

// A database that cannot be read must end the job with a connection error before the company's
// tables are touched, above all before the old rest-day rows are deleted.
TEST_P(RelojSwTest, SinLaBaseDelRelojNoSeEscribeNada)
{
    ASSERT_TRUE(kv::maintenance::guardaArchivoRelojSw(m_dir.filePath(QStringLiteral("no-esta.mdb"))));
    EXPECT_EQ(kv::maintenance::archivoRelojSw(), m_dir.filePath(QStringLiteral("no-esta.mdb")));
    const QString programa = m_programa;
    // The path is looked up each time the factory is called, not when the window is built, so a
    // path saved later is used by the next job.
    UT_IMPORTARDATOS w(nullptr, [programa] { return std::make_unique<LectorMdb>(kv::maintenance::archivoRelojSw(), programa); });
    exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos) VALUES (12, '2024-01-01', 'SNNNNNS', '9')");
    emit w.nButton1->Click();
    emit w.nButton2->Click();
    // Exactly one box per click: neither job goes on to a second message such as "terminado".
    ASSERT_EQ(boxes().titles().size(), 2);
    EXPECT_EQ(boxes().titles()[0], QStringLiteral("Error de conexión"));
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("no-esta.mdb")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO TURNOS]"), 0);

    // The box names the file; a path typed there is kept for the next time.
    EXPECT_EQ(w.txtArchivo->Text().toString(), m_dir.filePath(QStringLiteral("no-esta.mdb")));
    w.txtArchivo->setText(m_mdb);
    // Setting the text from code is paired with the modified mark here, so that the window takes
    // the path as typed by the user and saves it when a job is started.
    w.txtArchivo->setModificado(true);
    emit w.nButton4->Click();
    EXPECT_EQ(kv::maintenance::archivoRelojSw(), m_mdb);
}

} // namespace

// Runs the TEST_P cases of RelojSwTest once per database engine. The RelojSwCsv and RelojSwHoras
// tests are plain ones that need no company database and are not part of this.
KV_DB_TEST_SUITE(RelojSwTest);
