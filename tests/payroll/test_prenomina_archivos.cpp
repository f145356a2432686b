// The exchange and movements files of the pre-payroll run: the concept lines and their number
// form, the record count, the code page and line ends, gzip in place, the movements layouts,
// files that cannot be made or finished, the default file name and the workbook of edition 751.
#include "common/TestDb.h"
#include "core/DataFolder.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/Respaldo.h"
#include "core/Sql.h"
#include "core/XlsxReader.h"
#include "core/tConfigEmpresa.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/ArchivoIntercambio.h"
#include "payroll/prenomina/NombreArchivoPrenomina.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace prenomina_archivos {

using namespace kv::payroll;

// Leaves the date null and the cost centre and department at 0 unless given. Those defaults matter
// to the expected lines: with cost centre 0 the exchange line takes both codes from the employee,
// and a null date gives an empty field.
ConceptoPrenomina concepto(int num, double uni, double imp, QDate fecha = {}, int cc = 0, int dep = 0)
{
    ConceptoPrenomina c;
    c.Concepto = num;
    c.Unidades = uni;
    c.Importe = imp;
    c.Fecha = fecha;
    c.Ccto = cc;
    c.Depto = dep;
    return c;
}

// Cost centre 7 and department 3 are fixed here, so "7|3" in an expected line means the codes came
// from the employee, not from the concept. Only the addresses of the vectors are kept, so both
// must outlive the returned value.
EmpleadoCorrida empleadoDe(long ntrab, const std::vector<ConceptoPrenomina>* c, const std::vector<DiaPrenomina>* d = nullptr)
{
    EmpleadoCorrida e;
    e.ntrab = ntrab;
    e.ccto = 7;
    e.depto = 3;
    e.conceptos = c;
    e.dias = d;
    return e;
}

// The file's bytes after gunzip.
QByteArray gunzip(const QString& ruta)
{
    // A file that cannot be opened gives an empty array, while a decompression error gives its
    // text after "gunzip: ". A comparison with the expected bytes then fails and prints the
    // reason.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString error;
    const QByteArray b = kv::gzip::decompress(f.readAll(), 1 << 20, &error);
    return error.isEmpty() ? b : QByteArray("gunzip: ") + error.toUtf8();
}

// Sets the global edition for one scope. The destructor puts the earlier value back even when an
// ASSERT leaves the test early, so the tests that follow don't run under the wrong edition.
class EdicionDe {
public:
    // The initialiser saves the current edition before the body overwrites it.
    explicit EdicionDe(int e) : m_antes(Insta::swEmpresa) { Insta::swEmpresa = qint16(e); }
    ~EdicionDe() { Insta::swEmpresa = m_antes; }

private:
    qint16 m_antes;
};

TEST(PrenominaArchivos, NumeroSinCerosDeMas)
{
    const struct {
        double v;
        const char* t;
    } casos[] = {{0, "0"}, {-0.0, "0"}, {2, "2"}, {2.5, "2.5"}, {-3.25, "-3.25"}, {0.1 + 0.2, "0.3"},
                 {5.0 / 6.0, "0.833333333333333"}, {1234567.125, "1234567.125"}, {1e-7, "0.0000001"}, {123456789012.5, "123456789012.5"}};
    for (const auto& k : casos) EXPECT_EQ(numeroIntercambio(k.v).toStdString(), k.t) << k.v;
}

// The fields are employee, concept, units, date as ddMMyyyy, amount, cost centre, department,
// Puesto, UnidadesSec, Serie and shift type. Each case changes one rule of the format, so a
// failure points to that rule. Concepts numbered 0 or less give an empty line.
TEST(PrenominaArchivos, LineaDeConcepto)
{
    const QDate d(2026, 3, 5);
    ConceptoPrenomina conSerie = concepto(9, 1, 150.5, d, 2, 4);
    conSerie.Serie = QStringLiteral("Año");
    conSerie.UnidadesSec = 8.25;
    conSerie.Puesto = 12;
    ConceptoPrenomina turno = concepto(5, 2, 0, {}, 1, 1);
    turno.Turno = 3;
    FormatoIntercambio base;
    FormatoIntercambio sinHoras;
    // Only UnidadesSec is affected: the 8.25 of conSerie becomes 0 while its 1 unit stays.
    sinHoras.enviarHoras = false;
    FormatoIntercambio industrial;
    industrial.nominaIndustrial = true;
    // Multiplying by ten makes the mapping visible. Shift 3 must come out as 30, so writing the
    // raw shift would fail. In the base format the last field stays empty.
    industrial.tipoTurno = [](int t) { return t * 10; };
    FormatoIntercambio e99;
    e99.edicion = Insta::kEdicion99;
    // The conversion applies to this concept alone: 7 units of concept 2 become about 6, while 7
    // units of concept 1 stay 7.
    e99.conceptoFaltas = 2;
    const struct {
        const FormatoIntercambio* f;
        ConceptoPrenomina c;
        const char* linea;
    } casos[] = {
        {&base, concepto(1, 5, 0, d, 2, 4), "11|1|5|05032026|0|2|4|0|0||"},
        {&base, concepto(1, 5, 0, Sql::zeroDate(), 2, 4), "11|1|5||0|2|4|0|0||"}, // no date: two separators
        {&base, concepto(3, 5.0 / 6.0, 0), "11|3|0.833333333333333||0|7|3|0|0||"}, // cost centre 0: the employee's
        {&base, concepto(3, 1, 0, {}, 0, 9), "11|3|1||0|7|3|0|0||"},               // ... department too
        {&base, conSerie, "11|9|1|05032026|150.5|2|4|12|8.25|Año|"},
        {&sinHoras, conSerie, "11|9|1|05032026|150.5|2|4|12|0|Año|"},
        {&industrial, turno, "11|5|2||0|1|1|0|0||30"},
        {&e99, concepto(2, 7, 0, {}, 1, 1), "11|2|6.00000000342857||0|1|1|0|0||"}, // absences in days of 7 hours
        {&e99, concepto(1, 7, 0, {}, 1, 1), "11|1|7||0|1|1|0|0||"},
        {&base, concepto(0, 5, 10), ""},
        {&base, concepto(-4, 5, 10), ""},
    };
    for (const auto& k : casos) {
        // The concept is passed to lineaIntercambio on its own, so the employee's list can be
        // empty. The employee gives only the number and the fallback cost centre and department.
        const std::vector<ConceptoPrenomina> v;
        EXPECT_EQ(lineaIntercambio(*k.f, empleadoDe(11, &v), k.c).toStdString(), k.linea);
    }
    // The count is padded with spaces to a fixed 80 characters, whatever its number of digits, so
    // one digit is followed by 79 blanks.
    EXPECT_EQ(encabezadoIntercambio(0), QStringLiteral("0") + QString(79, QLatin1Char(' ')));
    EXPECT_EQ(encabezadoIntercambio(1234).size(), 80);
    EXPECT_TRUE(encabezadoIntercambio(1234).startsWith(QStringLiteral("1234 ")));
}

// The euro sign tells Windows-1252 from Latin-1: it is byte 0x80 in the first and absent from the
// second. The emoji takes two UTF-16 units in a QString and must still give a single question
// mark, so replacing unit by unit would fail.
TEST(PrenominaArchivos, CodigoWindows1252)
{
    EXPECT_EQ(aWindows1252(QStringLiteral("Año ÑÉ €")), QByteArray("A\xF1o \xD1\xC9 \x80"));
    // Characters the code page lacks each become one "?".
    EXPECT_EQ(aWindows1252(QStringLiteral("a中b😀c")), QByteArray("a?b?c"));
    EXPECT_EQ(aWindows1252(QString()), QByteArray());
}

// The plain layout has one line a day: date, employee in eight digits, four punches and the shift
// in three digits. The SAP layout has no shift and puts two punches on a line: first entry with
// last exit, then, if there was a meal break, the exit to it with the return. Both layouts add
// seconds to the stored HH:mm texts.
TEST(PrenominaArchivos, LineasDeMovimientos)
{
    DiaPrenomina d;
    d.Fecha = QDate(2026, 3, 2);
    d.Turno = 4;
    d.Entrada1Texto = QStringLiteral("08:00");
    d.Salida2Texto = QStringLiteral("17:05");
    DiaPrenomina comida = d;
    comida.Salida1Texto = QStringLiteral("13:00");
    comida.Entrada2Texto = QStringLiteral("14:00");
    // A day with neither punches nor shift still gives a line, with shift 000 in the plain layout.
    DiaPrenomina vacio;
    vacio.Fecha = QDate(2026, 3, 3);
    // Eight blanks are the width of "08:00:00". The plain layout fills a missing punch with them
    // to keep its columns aligned, whereas the SAP layout leaves the field empty.
    const QString b(8, QLatin1Char(' '));
    const QChar t = QLatin1Char('\t'), p = QLatin1Char('|');
    const struct {
        const DiaPrenomina* d;
        bool sap;
        QChar sep;
        QStringList lineas;
    } casos[] = {
        {&d, false, p, {QStringLiteral("20260302|00000042|08:00:00|") + b + p + b + QStringLiteral("|17:05:00|004|")}},
        {&comida, false, t, {QStringLiteral("20260302\t00000042\t08:00:00\t13:00:00\t14:00:00\t17:05:00\t004\t")}},
        {&vacio, false, p, {QStringLiteral("20260303|00000042|") + b + p + b + p + b + p + b + QStringLiteral("|000|")}},
        {&d, true, t, {QStringLiteral("20260302\t00000042\t08:00:00\t17:05:00\t")}},
        {&comida, true, t, {QStringLiteral("20260302\t00000042\t08:00:00\t17:05:00\t"), QStringLiteral("20260302\t00000042\t13:00:00\t14:00:00\t")}},
        {&vacio, true, t, {QStringLiteral("20260303\t00000042\t\t\t")}},
    };
    for (const auto& k : casos) EXPECT_EQ(lineasMovimientos(*k.d, 42, k.sap, k.sep), k.lineas) << k.lineas.join(QLatin1Char('/')).toStdString();

    OpcionesPrenomina o;
    EXPECT_EQ(separadorMovimientos(o), p);
    o.archivoSAP = true;
    EXPECT_EQ(separadorMovimientos(o), t);
    // Turned off again so that the tab expected next can only come from usarTabs. Either option
    // alone is enough to replace the bar.
    o.archivoSAP = false;
    o.usarTabs = true;
    EXPECT_EQ(separadorMovimientos(o), t);
    // The movements file sits beside the exchange file and differs only in its extension. A name
    // of blanks gives an empty string, not ".txt".
    EXPECT_EQ(nombreMovimientos(QStringLiteral("/datos/Semana 10.PRE")), QStringLiteral("/datos/Semana 10.txt"));
    EXPECT_EQ(nombreMovimientos(QStringLiteral("   ")), QString());
}

// The folder of the old name is kept with its own kind of slash, and the file name is rebuilt from
// the period's text and the date as yyyyMMdd. An empty or blank name comes back unchanged, so no
// file name is made up when none was chosen.
TEST(PrenominaArchivos, NombreDelArchivoYRutas)
{
    const QDate hoy(2026, 6, 9);
    const struct {
        const char* antes;
        const char* despues;
    } casos[] = {
        {"C:\\Nomina\\viejo.PRE", "C:\\Nomina\\Prenomina - Semana 23 20260609.PRE"},
        {"/srv/nomina/viejo.pre", "/srv/nomina/Prenomina - Semana 23 20260609.PRE"},
        {"viejo.PRE", "Prenomina - Semana 23 20260609.PRE"},
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& k : casos)
        EXPECT_EQ(FormarNombreArchivo(QString::fromUtf8(k.antes), QStringLiteral("Semana 23"), hoy).toStdString(), k.despues) << k.antes;

    // The extension starts at the last dot after the last separator. The dot in "/a.b/c" therefore
    // belongs to the folder, and "x.tar.gz" splits into "x.tar" and "gz". The folder comes back
    // without its closing separator.
    const struct {
        const char* ruta;
        const char *carpeta, *archivo, *extension;
    } partes[] = {
        {"C:\\Nomina\\viejo.PRE", "C:\\Nomina", "viejo", "PRE"},
        {"/a.b/c/nombre", "/a.b/c", "nombre", ""},
        {"x.tar.gz", "", "x.tar", "gz"},
        {"", "", "", ""},
    };
    for (const auto& k : partes) {
        QString c, a, e;
        Respaldo::SplitPath(QString::fromUtf8(k.ruta), c, a, e);
        EXPECT_EQ(c.toStdString(), k.carpeta) << k.ruta;
        EXPECT_EQ(a.toStdString(), k.archivo) << k.ruta;
        EXPECT_EQ(e.toStdString(), k.extension) << k.ruta;
    }
}

TEST(PrenominaArchivos, LibroDeInstrucciones)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.PRE"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Concept 1 appears for employees 11 and 12, with concept 20 between them, so the workbook has
    // to gather lines that aren't next to each other onto one sheet.
    f.write(QByteArray("4").leftJustified(80, ' ') + "\r\n" + "11|1|5|05032026|0|7|3|0|0||\r\n" + "11|20|2.5||0|7|3|0|0||\r\n" +
            "12|1|4|15122025|0|7|3|0|0||\r\n" + "12|35|1|05032026|0|7|3|0|0||\r\n");
    // Closing flushes the buffered lines to disk. crearArchivo opens the file by name and could
    // otherwise find it incomplete.
    f.close();
    QString error;
    ASSERT_TRUE(crearArchivo(ruta, false, &error)) << error.toStdString();
    XlsxReader x(libroDeArchivo(ruta));
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    // There is one sheet for each distinct concept, named by its number: four lines give three
    // sheets.
    EXPECT_EQ(x.sheetNames(), (QStringList {QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("35")}));
    ASSERT_TRUE(x.selectSheet(QStringLiteral("1")));
    EXPECT_EQ(QStringList({x.text(1, 1), x.text(1, 2), x.text(1, 3), x.text(1, 4)}).join(QLatin1Char(',')),
              QStringLiteral("INICIOINSTRUCCIONES,EMPLEADO,CON1U,FEC1"));
    // One heading row and two employees make three rows. The closing mark goes in the first column
    // of the last employee's row and doesn't add a row of its own.
    EXPECT_EQ(x.lastRow(), 3);
    EXPECT_EQ(x.value(2, 2).toDouble(), 11);
    EXPECT_EQ(x.value(2, 3).toDouble(), 5);
    EXPECT_EQ(x.value(2, 4).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(x.value(3, 4).toDate(), QDate(2025, 12, 15));
    EXPECT_EQ(x.text(3, 1), QStringLiteral("FININSTRUCCIONES"));
    EXPECT_TRUE(x.text(2, 1).isEmpty());
    ASSERT_TRUE(x.selectSheet(QStringLiteral("20")));
    EXPECT_EQ(x.text(1, 3), QStringLiteral("CON20U"));
    EXPECT_EQ(x.value(2, 3).toDouble(), 2.5);
    // With a single employee the closing mark falls on row 2, the first row of data.
    EXPECT_EQ(x.text(2, 1), QStringLiteral("FININSTRUCCIONES"));
    // No date: date 0.
    const QVariant cero = x.value(2, 4);
    // Depending on the cell's format the reader may return date 0 as the number 0 or as a date at
    // the start of 1900, so either is accepted.
    EXPECT_TRUE(cero.toDouble() == 0 || cero.toDate() < QDate(1900, 1, 2)) << cero.toString().toStdString();

    EXPECT_FALSE(crearArchivo(dir.filePath(QStringLiteral("no-existe.PRE")), false, &error));
    EXPECT_FALSE(error.isEmpty());
}

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary folder
// and with default notices and totals to pass to fin.
class PrenominaArchivosDb : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerPayroll(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the lines below would go on without a usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        // Settings are held in memory between calls, so they are read again from this test's
        // database.
        ConfigEmpresa().Leer(true);
        ASSERT_TRUE(m_dir.isValid());
    }
    // Each call with the same name gives the same path, so tests call it again later to find the
    // file they wrote.
    OpcionesPrenomina opciones(const QString& nombre = QStringLiteral("Semana 10.PRE"))
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.exportarArchivo = true;
        o.archivoSalida = m_dir.filePath(nombre);
        return o;
    }
    QTemporaryDir m_dir;
    AvisosPrenomina m_avisos;
    TotalesConcepto m_totales;
};

TEST_P(PrenominaArchivosDb, ArchivoComprimidoEnSuLugar)
{
    // Concept 0 must be neither written nor counted: the three employees bring five concepts, but
    // the count line says 4.
    const std::vector<ConceptoPrenomina> a {concepto(1, 5, 0, QDate(2026, 3, 2), 2, 4), concepto(0, 1, 1), concepto(4, 0.5, 12.75)};
    const std::vector<ConceptoPrenomina> b {concepto(2, 1, 0)};
    std::vector<ConceptoPrenomina> c {concepto(7, 1, 0)};
    c[0].Serie = QStringLiteral("Señal");
    ArchivosPrenomina arch(opciones(), 10);
    ASSERT_TRUE(arch.abrir());
    arch.empleado(empleadoDe(11, &a));
    arch.empleado(empleadoDe(12, &b));
    arch.empleado(empleadoDe(13, &c));
    arch.fin(m_avisos, m_totales, false);
    EXPECT_TRUE(arch.exito()) << arch.error().toStdString();
    // Comparing the whole list also proves that no other message was shown.
    EXPECT_EQ(boxes().prompts(), QStringList {QStringLiteral("La exportación ha finalizado.")});
    const QString ruta = opciones().archivoSalida;
    // The compressed data ends up under the original name, with no ".gz" file left beside it.
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral(".gz")));
    // The literal is split after \xF1 because the "a" that follows is also a hexadecimal digit and
    // would be read as part of the escape.
    const QByteArray esperado = QByteArray("4").leftJustified(80, ' ') + "\r\n" + "11|1|5|02032026|0|2|4|0|0||\r\n" +
                                "11|4|0.5||12.75|7|3|0|0||\r\n" + "12|2|1||0|7|3|0|0||\r\n" + "13|7|1||0|7|3|0|0|Se\xF1" "al|\r\n";
    EXPECT_EQ(gunzip(ruta), esperado);
    EXPECT_EQ(arch.registros(), 4);
}

TEST_P(PrenominaArchivosDb, UnNombreSinCarpetaVaALaCarpetaDeDatos)
{
    // The name typed in the box without a folder, as the chooser's own folder would place it.
    OpcionesPrenomina o = opciones();
    // The process number keeps test runs going on at the same time from sharing a file in the data
    // folder, which isn't temporary.
    o.archivoSalida = QStringLiteral("Sin carpeta %1.PRE").arg(QCoreApplication::applicationPid());
    o.exportarMovimientos = true;
    const QString enDatos = kv::dataFile(o.archivoSalida);
    // If the data folder were the current one, the later check that nothing was written to the
    // current folder would prove nothing.
    ASSERT_NE(QFileInfo(enDatos).absolutePath(), QDir::current().absolutePath());
    {
        ArchivosPrenomina arch(o, 10);
        ASSERT_TRUE(arch.abrir()) << arch.error().toStdString();
        arch.fin(m_avisos, m_totales, false);
        EXPECT_TRUE(arch.exito()) << arch.error().toStdString();
    }
    EXPECT_EQ(gunzip(enDatos), QByteArray("0").leftJustified(80, ' ') + "\r\n");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(o.archivoSalida)));
    // The prefix covers both the exchange file and the movements file, which would otherwise stay
    // in the data folder.
    for (const QString& f : QDir(QFileInfo(enDatos).absolutePath()).entryList({QStringLiteral("Sin carpeta*")}, QDir::Files))
        QFile::remove(QFileInfo(enDatos).absoluteDir().filePath(f));
}

// A name with a folder before it but no full path ("sub/semana.PRE") goes under the data folder,
// its folder made there; where that folder cannot be made, the message names the file and the
// folder.
TEST_P(PrenominaArchivosDb, UnaCarpetaSinRutaCompletaSeCreaEnLaCarpetaDeDatos)
{
    const QString sub = QStringLiteral("Sub %1").arg(QCoreApplication::applicationPid());
    const QString carpeta = kv::dataFile(sub);
    // Clears what an earlier run may have left, so the folder found afterwards can only have been
    // made by abrir.
    QDir(carpeta).removeRecursively();
    OpcionesPrenomina o = opciones();
    o.archivoSalida = sub + QStringLiteral("/semana.PRE");
    o.exportarMovimientos = true;
    {
        ArchivosPrenomina arch(o, 10);
        ASSERT_TRUE(arch.abrir()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        arch.fin(m_avisos, m_totales, false);
        EXPECT_TRUE(arch.exito()) << arch.error().toStdString();
    }
    EXPECT_EQ(gunzip(carpeta + QStringLiteral("/semana.PRE")), QByteArray("0").leftJustified(80, ' ') + "\r\n");
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/semana.txt")));
    // The folder has to go before a plain file can take its name below.
    ASSERT_TRUE(QDir(carpeta).removeRecursively());

    // A file stands where the folder would be made.
    QFile estorbo(carpeta);
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    // Drops the messages of the successful run, so the list compared below holds only the failure.
    boxes().clear();
    EXPECT_FALSE(ArchivosPrenomina(o, 10).abrir());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Error al tratar de abrir el archivo.\r\n%1/semana.PRE\r\nNo se pudo crear la carpeta %1.").arg(carpeta)});
    QFile::remove(carpeta);
}

TEST_P(PrenominaArchivosDb, CorridaVaciaOCancelada)
{
    // An empty run and a run cancelled before its first employee leave the count line only.
    for (bool cancelada : {false, true}) {
        // Both rounds use the same path, so the second also shows that a run replaces the file of
        // the previous one.
        ArchivosPrenomina arch(opciones(), 10);
        ASSERT_TRUE(arch.abrir());
        arch.fin(m_avisos, m_totales, cancelada);
        EXPECT_TRUE(arch.exito());
        EXPECT_EQ(gunzip(opciones().archivoSalida), QByteArray("0").leftJustified(80, ' ') + "\r\n");
    }
}

TEST_P(PrenominaArchivosDb, ProductividadCuentaEnElEncabezado)
{
    EdicionDe e2(Insta::kEdicion2);
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('IP_ANIO', '2026')")), 0);
    ConfigEmpresa().Leer(true);
    // Only the first row matches both payroll 10 and the year 2026 from the settings. The second
    // differs in the year and the third in the payroll number. If either got through, the count
    // would rise above 2 and an extra line would appear.
    for (const char* v : {"(10, 2026, 11, 30, 1.5, 200, 2, 3)", "(10, 2025, 11, 30, 1, 1, 1, 1)", "(9, 2026, 11, 30, 1, 1, 1, 1)"})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO PRODUCTIVIDAD (PROD_NUMNOMINA, PROD_ANIO, PROD_EMPCVE, PROD_CONCEPTO, PROD_DIAS, "
                                               "PROD_IMPO, PROD_CCTO, PROD_DEP) VALUES ") + QString::fromLatin1(v)), 0);
    const std::vector<ConceptoPrenomina> a {concepto(1, 5, 0, {}, 2, 4)};
    const QByteArray conceptos = "11|1|5||0|2|4|0|0||\r\n";
    // PROD_DIAS goes out as the units and PROD_IMPO as the amount. The cost centre and department
    // are the row's own, 2 and 3, not the employee's 7 and 3.
    const QByteArray productividad = "11|30|1.5||200|2|3|0|0||\r\n";
    const struct {
        bool mandar, cancelada;
        QByteArray contenido;
    } casos[] = {
        {true, false, QByteArray("2").leftJustified(80, ' ') + "\r\n" + conceptos + productividad},
        {false, false, QByteArray("1").leftJustified(80, ' ') + "\r\n" + conceptos},
        {true, true, QByteArray("1").leftJustified(80, ' ') + "\r\n" + conceptos}, // a cancelled run sends none
    };
    for (const auto& k : casos) {
        OpcionesPrenomina o = opciones();
        o.mandarProductividad = k.mandar;
        ArchivosPrenomina arch(o, 10);
        ASSERT_TRUE(arch.abrir());
        arch.empleado(empleadoDe(11, &a));
        // The count is final only here, because the productivity lines are added after the last
        // employee. Cancelling leaves those out but keeps the concepts already written.
        arch.fin(m_avisos, m_totales, k.cancelada);
        EXPECT_EQ(gunzip(o.archivoSalida), k.contenido) << k.mandar << k.cancelada;
    }
}

TEST_P(PrenominaArchivosDb, ArchivoDeMovimientos)
{
    std::vector<DiaPrenomina> dias(2);
    dias[0].Fecha = QDate(2026, 3, 2);
    dias[0].Entrada1Texto = QStringLiteral("08:00");
    dias[0].Salida2Texto = QStringLiteral("17:00");
    dias[0].Turno = 1;
    // Has no punches, yet must still give a line with empty fields.
    dias[1].Fecha = QDate(2026, 3, 3);
    const std::vector<ConceptoPrenomina> a {concepto(1, 1, 0)};
    OpcionesPrenomina o = opciones();
    o.exportarArchivo = false;
    o.exportarMovimientos = true;
    o.exportarTxt = false; // kept with the options only: the movements file is ".txt" anyway
    o.archivoSAP = true;
    ArchivosPrenomina arch(o, 10);
    ASSERT_TRUE(arch.abrir());
    arch.empleado(empleadoDe(5, &a, &dias));
    arch.fin(m_avisos, m_totales, false);
    EXPECT_TRUE(arch.exito());
    EXPECT_FALSE(QFile::exists(o.archivoSalida)) << "only the movements file was asked for";
    QFile f(m_dir.filePath(QStringLiteral("Semana 10.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The movements file is read directly, without gunzip, because it isn't compressed. The shift
    // 1 of the first day is missing, as the SAP layout has no column for it.
    EXPECT_EQ(f.readAll(), QByteArray("20260302\t00000005\t08:00:00\t17:00:00\t\r\n20260303\t00000005\t\t\t\r\n"));
}

// A file that cannot be made is said before the run, with its reason; one that cannot be finished
// is deleted and the export is never reported as done.
TEST_P(PrenominaArchivosDb, FallasDeArchivoSeDicen)
{
    // This path is absolute, and a missing folder in an absolute path is not created, unlike that
    // of a relative name, which is made under the data folder.
    OpcionesPrenomina sinCarpeta = opciones(QStringLiteral("no/existe/p.PRE"));
    {
        ArchivosPrenomina arch(sinCarpeta, 10);
        EXPECT_FALSE(arch.abrir());
        ASSERT_EQ(boxes().prompts().size(), 1);
        EXPECT_TRUE(boxes().prompts().front().startsWith(QStringLiteral("Error al tratar de abrir el archivo.")));
        EXPECT_TRUE(boxes().prompts().front().contains(QStringLiteral("no existe"))) << boxes().prompts().front().toStdString();
        // Calling fin after a failed abrir must be harmless: it adds no message and doesn't turn
        // the result into success.
        arch.fin(m_avisos, m_totales, false);
        EXPECT_FALSE(arch.exito());
        EXPECT_EQ(boxes().prompts().size(), 1) << "said once, never as done";
    }
    boxes().clear();
    OpcionesPrenomina sinNombre = opciones();
    sinNombre.archivoSalida.clear();
    sinNombre.exportarMovimientos = true;
    EXPECT_FALSE(ArchivosPrenomina(sinNombre, 10).abrir());
    // value(0) gives an empty string when there was no message, so the check fails instead of
    // reading past the end of the list.
    EXPECT_TRUE(boxes().prompts().value(0).contains(QStringLiteral("No se indicó el nombre del archivo.")));

    // The exchange file opens but the movements file cannot: neither is left.
    boxes().clear();
    OpcionesPrenomina ambos = opciones();
    ambos.exportarMovimientos = true;
    // A folder with the movements file's name makes opening it fail whatever the user's
    // permissions.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Semana 10.txt")));
    {
        ArchivosPrenomina arch(ambos, 10);
        EXPECT_FALSE(arch.abrir());
        // Checked while arch still exists, so it is abrir that removes the exchange file, not the
        // destructor.
        EXPECT_FALSE(QFile::exists(ambos.archivoSalida));
    }
    ASSERT_TRUE(QDir(m_dir.path()).rmdir(QStringLiteral("Semana 10.txt")));

    // Compression cannot write its file at the end: the partial file goes, no success.
    boxes().clear();
    // Compression writes to this name before replacing the original, so a folder here makes it
    // fail after all the lines have been written.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Semana 10.PRE.gz")));
    const std::vector<ConceptoPrenomina> a {concepto(1, 1, 0)};
    ArchivosPrenomina arch(opciones(), 10);
    ASSERT_TRUE(arch.abrir());
    arch.empleado(empleadoDe(11, &a));
    arch.fin(m_avisos, m_totales, false);
    EXPECT_FALSE(arch.exito());
    EXPECT_FALSE(QFile::exists(opciones().archivoSalida));
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("La exportación ha finalizado.")));
    // The single message is the failure, as the line before rules out the finished one.
    EXPECT_EQ(boxes().prompts().size(), 1);

    // A run that never reaches its end leaves nothing behind either.
    {
        // Goes out of scope without a call to fin, so the destructor has to delete the partial
        // file.
        ArchivosPrenomina roto(opciones(QStringLiteral("b.PRE")), 10);
        ASSERT_TRUE(roto.abrir());
        roto.empleado(empleadoDe(11, &a));
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("b.PRE"))));
}

TEST_P(PrenominaArchivosDb, LibroDeLaEdicion751)
{
    // This edition adds a workbook beside the exchange file, with the same base name and one sheet
    // for each concept.
    EdicionDe z(Insta::kEdicionZeltamora);
    const std::vector<ConceptoPrenomina> a {concepto(1, 5, 0), concepto(20, 2, 0)};
    ArchivosPrenomina arch(opciones(), 10);
    arch.mostrarLibro = false;
    ASSERT_TRUE(arch.abrir());
    arch.empleado(empleadoDe(11, &a));
    arch.fin(m_avisos, m_totales, false);
    EXPECT_TRUE(arch.exito());
    XlsxReader x(m_dir.filePath(QStringLiteral("Semana 10.xlsx")));
    EXPECT_EQ(x.sheetNames(), (QStringList {QStringLiteral("1"), QStringLiteral("20")}));
    EXPECT_FALSE(gunzip(opciones().archivoSalida).isEmpty()) << "the exchange file is still compressed";
}

// Tests written with TEST_P run only once their suite is instantiated, so without this line none
// of the database tests above would run.
KV_DB_TEST_SUITE(PrenominaArchivosDb);

} // namespace prenomina_archivos
