// Punch-file import end to end: staging, placement and the raw punch log.
#include "common/TestDb.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/HE_ImportaChecadas.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "engine/cParametrosMotor.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace kvtest;

class ImportaChecadas : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerShifts(kv::schema::catalogue());
        kv::schema::registerEngine(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        cParametrosMotor p;
        p.ETANTICIP = 30;
        p.IC_TMINHRA = 10;
        cParametrosMotor::fijar(p);
        cnn().execute("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) VALUES "
                      "(1,'Dia','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0',"
                      "'800|1700|0|0')");
        cnn().beginTrans();
        for (int e = 1; e <= kEmpleados; ++e)
            cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB,NNOM,NTURNO,NCCTO,NDEP,NVIGENTE) VALUES "
                                         "(%1,'A/B/C',1,1,1,1)")
                              .arg(e));
        cnn().commitTrans();
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    static QString registro(long emp, const QDateTime& t)
    {
        return QString::number(emp).rightJustified(8, '0') + t.toString("ddMMyyHHmmss") + "000";
    }
    long contar(const QString& sql) { return cnn().scalar(sql).toLongLong(); }
    static constexpr int kEmpleados = 150;
    QTemporaryDir dir;
    Globales::LogBox log;
};

TEST_P(ImportaChecadas, ThousandsOfLinesEndToEnd)
{
    const QString archivo = dir.filePath("checadas.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    out << "[Reloj 1]\n";
    long lineas = 0;
    const QDate ini(2024, 3, 4);
    for (int d = 0; d < 10; ++d)
        for (int e = 1; e <= kEmpleados; ++e) {
            out << registro(e, QDateTime(ini.addDays(d), QTime(7, 50 + e % 9))) << "\n";
            out << registro(e, QDateTime(ini.addDays(d), QTime(17, e % 30))) << "\n";
            lineas += 2;
        }
    out << registro(9999, QDateTime(ini, QTime(8, 0))) << "\n"; // not in the employee file
    out << "0000001X0403240800000000\n";                            // malformed
    out << registro(1, QDateTime(ini, QTime(12, 0))) << "\n";    // second exit taken: refused
    f.close();

    HE_ImportaChecadas imp(&log);
    const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lineasMalas, 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("Línea %1: registro no válido").arg(lineas + 3)));
    EXPECT_EQ(r.registros, lineas + 2);
    // Nothing lost: every punch is in the raw log, the refused ones marked not valid.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1"), lineas + 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_VALIDO=0"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1>0 AND REG_SALIDA2>0"), kEmpleados * 10);
}

// What a line of a text file holds: records of 23 ASCII digits, several to a line, split by
// commas or not, quoted or after blanks; anything else is a bad line, and a bracketed title is
// passed over.
TEST_P(ImportaChecadas, LinesOfRecordsAndBadLines)
{
    const QDate dia(2024, 3, 4);
    const QString a = registro(1, QDateTime(dia, QTime(8, 0))), b = registro(2, QDateTime(dia, QTime(8, 1)));
    const struct {
        QString linea;
        int registros, malas;
    } cases[] = {
        {a, 1, 0},
        {QStringLiteral("   ") + a, 1, 0},
        {a + b, 2, 0},
        {a + QStringLiteral(", ") + b, 2, 0},
        {QStringLiteral("\"") + a + QStringLiteral("\""), 1, 0},
        {QStringLiteral("[Reloj 2],") + a, 1, 0},
        {a.left(22), 0, 1},
        {a + QStringLiteral("0"), 0, 1},
        {a.left(22) + QChar(0x0661), 0, 1}, // a digit, but not an ASCII one
        {a.left(10) + QStringLiteral(" ") + a.mid(11), 0, 1},
        // a time of the day only: hour 00-23, minute and second 00-59
        {QStringLiteral("00000001040324235959000"), 1, 0},
        {QStringLiteral("00000001040324250000000"), 0, 1},
        {QStringLiteral("00000001040324240000000"), 0, 1},
        {QStringLiteral("00000001040324086000000"), 0, 1},
        {QStringLiteral("00000001040324080060000"), 0, 1},
        {a + QStringLiteral("00000002040324999999000"), 1, 1},
    };
    for (const auto& c : cases) {
        cnn().execute("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        const QString archivo = dir.filePath("lineas.txt");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        f.write(c.linea.toUtf8() + "\n");
        f.close();
        HE_ImportaChecadas imp(&log);
        const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
        ASSERT_TRUE(r.ok) << c.linea.toStdString();
        EXPECT_EQ(r.lineasMalas, c.malas) << c.linea.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1"), c.registros) << c.linea.toStdString();
    }
}

// A comma-separated line is read whole: an employee number of anything but digits ("1 0", "25a",
// "2.5", "6E4", "+7"), a day or a time that is none, is a bad line named with its cause, never a
// punch for another employee or a line with a time left out; blanks around a number are no
// fault. The same for the special layout of the USB import (times as HHMM, the day last). A line
// separated by semicolons is named as such.
TEST_P(ImportaChecadas, CsvLinesAreReadWholeOrNamed)
{
    enum Forma { Csv, BioStar, Vorda };
    const QString empleado = QStringLiteral("número de empleado no válido"), hora = QStringLiteral("hora no válida"),
                  puntoYComa = QStringLiteral("separada por punto y coma");
    const struct {
        const char* linea;
        Forma forma;
        int registros;
        QString motivo;          // of a bad line
        const char* primera = nullptr; // the first punch staged, yyyy-MM-dd HH:mm
    } cases[] = {
        {"25,x,x,04/03/2024,x,08:00,,17:05,", Csv, 2, {}},
        {" 25 ,x,x,04/03/2024,x,08:00,,,", Csv, 1, {}},
        {"0025,x,x,04/03/2024,x,08:00:30", Csv, 1, {}},
        {"25,1:N authentication succeeded (Fingerprint),x,04/03/2024 08:00:00", BioStar, 1, {}},
        {"25,800,1400,,1830,04/03/2024", Vorda, 3, {}},
        {"25,0000,,,2359,04/03/2024", Vorda, 2, {}},
        {"1 0,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"25a,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"2.5,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"25.0,x,x,04/03/2024,x,08:00:30", Csv, 0, empleado},
        {"6E4,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"1e1,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"+7,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"7.,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"0,x,x,04/03/2024,x,08:00,,,", Csv, 0, empleado},
        {"25,x,x,04/03/2024,x,08:00,8 :30,,", Csv, 0, hora},
        {"25,x,x,04/03/2024,x,08:00,24:00,,", Csv, 0, hora},
        {"25,x,x,4 de marzo,x,08:00,,,", Csv, 0, QStringLiteral("fecha no válida")},
        {"25;x;x;04/03/2024;x;08:00;;;", Csv, 0, puntoYComa},
        {"2 5,1:N authentication succeeded (Fingerprint),x,04/03/2024 08:00:00", BioStar, 0, empleado},
        {"1e1,1:N authentication succeeded (Fingerprint),x,04/03/2024 08:00:00", BioStar, 0, empleado},
        {"2 5,800,1400,,1830,04/03/2024", Vorda, 0, empleado},
        {"6E4,800,1400,,1830,04/03/2024", Vorda, 0, empleado},
        {"+7,800,,,,04/03/2024", Vorda, 0, empleado},
        {"25,0860,,,,04/03/2024", Vorda, 0, hora},
        {"25,2530,,,,04/03/2024", Vorda, 0, hora},
        {"25,2400,,,,04/03/2024", Vorda, 0, hora},
        {"25,0060,,,,04/03/2024", Vorda, 0, hora},
        {"25,800,9999,,,04/03/2024", Vorda, 0, hora},
        {"25;0800;1400;;1830;04/03/2024", Vorda, 0, puntoYComa},
        // a spreadsheet's export: fields in quotes are their text; times as HHMM or H:mm in both
        {"\"25\",\"x\",\"x\",\"04/03/2024\",\"x\",\"08:00\",\"\",\"17:05\",\"\"", Csv, 2, {}, "2024-03-04 08:00"},
        {"25,x,x,\"04/03/2024\",x,0800,,1705,", Csv, 2, {}, "2024-03-04 08:00"},
        {"25,x,x,4/3/24,x,745,,,", Csv, 1, {}, "2024-03-04 07:45"},
        {"25,\"Entrada, \"\"puerta\"\" 1\",x,04/03/2024,x,08:00,,,", Csv, 1, {}, "2024-03-04 08:00"},
        {"25,x,x,\"04/03/2024,x,08:00,,,", Csv, 0, QStringLiteral("comillas sin cerrar")},
        {"25,x,x,\"04/03/2024\"x,x,08:00,,,", Csv, 0, QStringLiteral("texto después de las comillas")},
        {"25,x,x,04/03/2024,x,2400,,,", Csv, 0, hora},
        {"25,x,x,04/03/2024,x,0860,,,", Csv, 0, hora},
        // one or two digits are no time of the day: an hour or minutes after midnight?
        {"72,x,x,04/01/2027,x,08,,,", Csv, 0, hora},
        {"25,x,x,04/03/2024,x,08:00,8,,", Csv, 0, hora},
        {"25,x,x,04/03/2024,x,30,,,", Csv, 0, hora},
        {"25,800,08,,,04/03/2024", Vorda, 0, hora},
        {"25,\"8\",,,,04/03/2024", Vorda, 0, hora},
        {"\"25\",\"1:N authentication succeeded (Fingerprint)\",\"x\",\"04/03/2024 08:00:00\"", BioStar, 1, {}},
        {"25,8:00,14:00:00,,,04/03/2024", Vorda, 2, {}, "2024-03-04 08:00"},
        {"\"25\",\"0800\",\"1400\",\"\",\"1830\",\"04/03/2024\"", Vorda, 3, {}, "2024-03-04 08:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linea);
        cnn().execute("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        const QString archivo = dir.filePath("lineas.csv");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        f.write(QByteArray("empleado,evento,x,fecha,x,e1,s1,e2,s2\n") + c.linea + "\n");
        f.close();
        HE_ImportaChecadas imp(&log);
        const auto r = c.forma == Vorda ? imp.importaUSB(archivo, QString(), QDate(), false, true)
                                        : imp.importaTexto(archivo, false, QDate(), c.forma == BioStar, false);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.lineasMalas, c.motivo.isEmpty() ? 0 : 1);
        if (!c.motivo.isEmpty()) {
            EXPECT_TRUE(r.malas.value(0).startsWith(QStringLiteral("Línea 2: ") + c.motivo)) << r.malas.value(0).toStdString();
        }
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1"), c.registros);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1 AND AUD_EMPCVE <> 25"), 0);
        if (c.primera) {
            EXPECT_EQ(cnn()
                          .scalar("SELECT MIN(AUD_FECHA) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1")
                          .toDateTime()
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                      QString::fromLatin1(c.primera));
        }
    }
}

// A clock's time="…" id="…" lines are read from the file as the clock wrote them, quotes and
// all: the employee and the moment it holds, or a named bad line.
TEST_P(ImportaChecadas, TimeLinesAreReadAsTheClockWroteThem)
{
    const QString archivo = dir.filePath("reloj.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write("time=\"2027-01-04 08:02:00\" id=\"34\"\n"
            "time=\"2027-01-04 17:05:09\" id=\"135\" name=\"Ana, de la O\" workcode=\"0\" status=\"1\"\n"
            "  TIME=\"2027-01-05 07:58:30\" id=\"6\"\n"
            "time=\"2027-02-30 08:00:00\" id=\"7\"\n"
            "time=\"2027-01-04 24:00:00\" id=\"7\"\n"
            "time=\"2027-01-04 08:00:00\" id=\"7a\"\n"
            "time=\"2027-01-04 08:00:00\" id=\"+7\"\n"
            "time=\"2027-01-04 08:00:00\" pid=\"7\"\n"
            "time=2027-01-04 08:00:00 id=7\n");
    f.close();
    HE_ImportaChecadas imp(&log);
    const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lineasMalas, 6);
    for (int linea = 4; linea <= 9; ++linea)
        EXPECT_TRUE(log.text().contains(QStringLiteral("Línea %1: ").arg(linea))) << linea;
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1"), 3);
    for (const auto& [e, t] : {std::pair{34L, QDateTime(QDate(2027, 1, 4), QTime(8, 2))},
                               std::pair{135L, QDateTime(QDate(2027, 1, 4), QTime(17, 5, 9))},
                               std::pair{6L, QDateTime(QDate(2027, 1, 5), QTime(7, 58, 30))}})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1 AND AUD_EMPCVE=%1 AND AUD_FECHA=")
                             .arg(e)
                         + Sql::sqlDateTime(t)),
                  1)
            << e;
}

// The customer export keeps two digits of the year and writes "20" before them: a time= line of
// another century is named as a line that was not exported, never written a century off.
TEST_P(ImportaChecadas, TheExportNamesADateItsRecordCannotHold)
{
    const QString base = dir.filePath("exporta.txt");
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("FILEMORVANE"), base));
    const QString archivo = dir.filePath("reloj.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write("time=\"2027-01-04 08:04:00\" id=\"35\"\n"
            "time=\"2100-01-04 08:04:00\" id=\"35\"\n"
            "time=\"1999-12-31 17:00:00\" id=\"35\"\n"
            "time=\"2099-12-31 17:00:00\" id=\"36\"\n"
            // a record of year 99 is 1999 to the placement: not written as 2099
            "00000037311299170000000\n");
    f.close();
    HE_ImportaChecadas imp(&log);
    const auto r = imp.importaTexto(archivo, false, QDate(), false, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lineasMalas, 3);
    EXPECT_TRUE(r.malas.value(0).startsWith(QStringLiteral("Línea 2: año 2100 fuera de 2000 a 2099"))) << r.malas.value(0).toStdString();
    EXPECT_TRUE(r.malas.value(1).startsWith(QStringLiteral("Línea 3: año 1999 fuera de 2000 a 2099"))) << r.malas.value(1).toStdString();
    EXPECT_TRUE(r.malas.value(2).startsWith(QStringLiteral("Línea 5: año 1999 fuera de 2000 a 2099"))) << r.malas.value(2).toStdString();
    QFile salida(dir.filePath("exporta_") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(salida.readAll()),
              QStringLiteral("0         35        040120270804\r\n0         36        311220991700\r\n"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0); // exported only

    // A comma-separated file goes out as the punches its lines hold, never as its text cut in 23s.
    salida.close();
    ASSERT_TRUE(salida.remove());
    const QString csv = dir.filePath("hoja.csv");
    QFile h(csv);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly | QIODevice::Text));
    h.write("empleado,evento,x,fecha,x,e1,s1,e2,s2\n"
            "35,x,x,04/01/2027,x,08:04,,17:30,\n"
            "35,x,x,04/01/1999,x,08:04,,,\n"
            "123456789,x,x,04/01/2027,x,08:04,,,\n");
    h.close();
    HE_ImportaChecadas imp2(&log);
    const auto r2 = imp2.importaTexto(csv, false, QDate(), false, true);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.lineasMalas, 2);
    EXPECT_TRUE(r2.malas.value(0).startsWith(QStringLiteral("Línea 3: año 1999 fuera de 2000 a 2099"))) << r2.malas.value(0).toStdString();
    EXPECT_TRUE(r2.malas.value(1).startsWith(QStringLiteral("Línea 4: número de empleado de más de 8 cifras")))
        << r2.malas.value(1).toStdString();
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(salida.readAll()),
              QStringLiteral("0         35        040120270804\r\n0         35        040120271730\r\n"));
}

// Punches are placed in blocks of one transaction each: a stop keeps no part of the block it
// fell in (nothing logged without its day row, and fewer punches kept than were offered), and
// importing the same file again gives one clean import with every punch logged once.
TEST_P(ImportaChecadas, AStoppedImportKeepsWholeBlocksAndAgainIsClean)
{
    const QString archivo = dir.filePath("bloques.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    long lineas = 0;
    const QDate ini(2024, 3, 4);
    for (int e = 1; e <= 60; ++e)
        for (int d = 0; d < 10; ++d) {
            out << registro(e, QDateTime(ini.addDays(d), QTime(7, 50))) << "\n";
            out << registro(e, QDateTime(ini.addDays(d), QTime(17, 5))) << "\n";
            lineas += 2;
        }
    f.close();
    const long lecturas = lineas / 500; // the reading asks too, every 500 lines
    const auto colocadas = [&] { return contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1"); };
    const auto ranuras = [&] {
        return contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1>0")
               + contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_SALIDA2>0");
    };
    for (const long ofrecidas : {0L, 750L, lineas - 1}) {
        SCOPED_TRACE(ofrecidas);
        cnn().execute("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        {
            HE_ImportaChecadas imp(&log);
            long llamadas = 0;
            imp.alAvanzar = [&] { return ++llamadas <= lecturas + ofrecidas; };
            const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
            EXPECT_FALSE(r.ok);
            const long kept = colocadas();
            EXPECT_LE(kept, ofrecidas);
            if (ofrecidas > 0) {
                EXPECT_LT(kept, ofrecidas); // the block under way went back whole
            }
            EXPECT_EQ(ranuras(), kept);
            EXPECT_EQ(cnn().transactionDepth(), 0);
        }
        HE_ImportaChecadas otra(&log);
        const auto r = otra.importaTexto(archivo, false, QDate(), false, false);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(colocadas(), lineas);
        EXPECT_EQ(ranuras(), lineas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_VALIDO=0"), 0);
    }
}

TEST_P(ImportaChecadas, ReprocessAsksAndKeepsTheLogAndOtherEmployees)
{
    const QDate d(2024, 3, 4);
    const QString archivo = dir.filePath("uno.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&f) << registro(1, QDateTime(d.addDays(2), QTime(8, 0))) << registro(1, QDateTime(d.addDays(2), QTime(17, 0)))
                    << "\n";
    f.close();
    // Earlier day rows of employee 1 and 2, with their raw log.
    for (long e : {1L, 2L}) {
        HE_ImportaChecadas pre(&log);
        pre.procesador().Inicializa(&log, 1);
        pre.procesador().Inserta_Checada(e, QDateTime(d, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    }
    HE_ImportaChecadas imp(&log);
    boxes().queue(kv::vbNo);
    auto r = imp.importaTexto(archivo, true, d, false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1"), 8001);

    boxes().queue(kv::vbYes);
    r = imp.importaTexto(archivo, true, d, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1 AND REG_FCH=" + Sql::sqlDate(d)), 0);
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=2 AND REG_FCH=" + Sql::sqlDate(d)), 8001);
    EXPECT_EQ(contar("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1 AND REG_FCH=" + Sql::sqlDate(d.addDays(2))),
              17001);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE=1"), 3); // the raw log is kept
    // the question said so: only the file's punches come back, the logged 08:00 of day d does not
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().prompts().at(1),
              QStringLiteral("Se borrarán las checadas colocadas a partir del 04/03/2024 de los empleados del archivo y se colocarán de "
                             "nuevo sólo las checadas del archivo; las que no estén en él no se volverán a colocar. ¿Desea continuar?"));
}

// A file of canteen punches stores meals, which are not placed punches: the closing message says
// how many meals it stored rather than ending at "Checadas colocadas: 0".
TEST_P(ImportaChecadas, AFileOfMealsSaysTheMealsItStored)
{
    cParametrosMotor p = cParametrosMotor::actuales();
    p.PER_COMSE = QStringLiteral("S"); // a meal may come before the day's entry
    p.COM_INI = 1300;
    p.COM_FIN = 1500;
    cParametrosMotor::fijar(p);
    const QDate dia(2024, 3, 4);
    const QString archivo = dir.filePath("comedor.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    // the 22nd digit marks a canteen punch
    for (long e : {1L, 2L}) f.write(registro(e, QDateTime(dia, QTime(13, 30))).replace(20, 3, "010").toLatin1() + "\n");
    f.close();
    HE_ImportaChecadas imp(&log);
    const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.colocadas, 0);
    EXPECT_EQ(r.comidas, 2);
    EXPECT_EQ(contar("SELECT SUM(REG_COM2) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 2);
    EXPECT_EQ(HE_ImportaChecadas::textoFinal(r),
              QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 0\nChecadas rechazadas: 0\nComidas registradas: 2"));
}

// The import places a block's punches from what it read once for the block; placing the same
// punches one by one, each in its own transaction (as a clock collection does), must leave the
// same day rows and the same raw log: day and night shifts, a meal break, repeats within the
// waiting time, exact repeats (also of punches logged before the import), a punch past the last
// slot, a former employee, an unknown number, and blocks that cut an employee's punches.
TEST_P(ImportaChecadas, BlocksPlaceExactlyAsOnePunchAtATime)
{
    cnn().execute("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) VALUES "
                  "(2,'Noche','2200|600|0|0','2200|600|0|0','2200|600|0|0','2200|600|0|0','2200|600|0|0','2200|600|0|0',"
                  "'2200|600|0|0'),(3,'Comida','800|1800|1300|1400','800|1800|1300|1400','800|1800|1300|1400','800|1800|1300|1400',"
                  "'800|1800|1300|1400','800|1800|1300|1400','800|1800|1300|1400')");
    cnn().execute("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 2 WHERE NTRAB % 3 = 0");
    cnn().execute("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 3 WHERE NTRAB % 3 = 2");
    cnn().execute("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 7");
    const QDate ini(2024, 3, 4);
    std::vector<std::pair<long, QDateTime>> checadas;
    const auto agrega = [&](long e, const QDate& d, int h, int m) { checadas.push_back({e, QDateTime(d, QTime(h, m))}); };
    for (long e = 1; e <= 40; ++e)
        for (int k = 0; k < 8; ++k) {
            const QDate d = ini.addDays(k);
            const int j = int((e + k) % 7);
            if (e % 3 == 0) {
                agrega(e, d, 21, 50 + j);
                agrega(e, d.addDays(1), 6, j);
            } else {
                agrega(e, d, 7, 50 + j);
                if (e % 3 == 2) {
                    agrega(e, d, 13, j);
                    agrega(e, d, 14, j);
                }
                agrega(e, d, 17 + j % 2, j);
            }
            if (j == 1) agrega(e, d, 7, 52 + j);                     // within the waiting time
            if (j == 2) checadas.push_back(checadas.back());          // the same line twice
            if (j == 3) agrega(e, d, 20, 30);                        // past the last slot
        }
    agrega(9999, ini, 8, 0); // not in the employee file
    // Punches logged before the import, which the file repeats.
    const std::vector<std::pair<long, QDateTime>> antes{{1, checadas[0].second}, {2, QDateTime(ini, QTime(7, 52))}};

    const QString archivo = dir.filePath("iguales.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    for (const auto& [e, t] : checadas) out << registro(e, t) << "\n";
    f.close();
    // The staged order: by number and time.
    std::vector<std::pair<long, QDateTime>> orden = checadas;
    std::stable_sort(orden.begin(), orden.end());

    const auto filas = [&](const QString& sql) {
        QStringList out;
        nRecordset rs = cnn().open(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i) campos << rs.value(i).toString();
            out << campos.join('|');
        }
        return out;
    };
    const auto estado = [&] {
        return filas("SELECT REG_EMPCVE, REG_FCH, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, "
                     "REG_SALIDA2, REG_FECHAENT FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_EMPCVE, REG_FCH")
               + filas("SELECT * FROM [MOVIMIENTOS AUDITORIA] ORDER BY AUD_EMPCVE, AUD_FECHA, AUD_TIPOMOV");
    };
    const auto previas = [&] {
        cnn().execute("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        HE_ImportaChecadas pre(&log);
        pre.procesador().Inicializa(&log, 1);
        for (const auto& [e, t] : antes) pre.procesador().Inserta_Checada(e, t, false, 0, "", false, false, false, false, 0);
    };
    for (const int espera : {0, 3}) {
        SCOPED_TRACE(espera);
        cParametrosMotor p = cParametrosMotor::actuales();
        p.ETESPERA = espera;
        cParametrosMotor::fijar(p);

        previas();
        {
            HE_ImportaChecadas imp(&log);
            ASSERT_TRUE(imp.importaTexto(archivo, false, QDate(), false, false).ok);
        }
        const QStringList enBloques = estado();

        previas();
        {
            HE_ImportaChecadas una(&log);
            una.procesador().Inicializa(&log, 1);
            for (const auto& [e, t] : orden) una.procesador().Inserta_Checada(e, t, false, 0, "", false, false, true, false, 0);
        }
        const QStringList unaPorUna = estado();
        EXPECT_GT(unaPorUna.size(), 600);
        EXPECT_EQ(enBloques.join('\n').toStdString(), unaPorUna.join('\n').toStdString());
    }
}

// A write refused inside a block sends the whole block back (no day row without its log row,
// nothing of the block's other employees kept) and stops the import; the blocks before it stay,
// and importing the file again once the fault is gone gives one clean import.
TEST_P(ImportaChecadas, ARefusedWriteSendsItsWholeBlockBack)
{
    const QString archivo = dir.filePath("rechazo.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    const QDate ini(2024, 3, 4);
    for (int e = 1; e <= 60; ++e)
        for (int d = 0; d < 10; ++d)
            out << registro(e, QDateTime(ini.addDays(d), QTime(7, 50))) << "\n" << registro(e, QDateTime(ini.addDays(d), QTime(17, 5))) << "\n";
    f.close();
    // Employee 30's log rows are refused: his punches fall in the second block (employees 26 to 50).
    if (cnn().provider() == nProviderPostgres) {
        cnn().execute("CREATE FUNCTION falla_aud30() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.Aud_EmpCve = 30 THEN "
                      "RAISE EXCEPTION 'auditoria bloqueada'; END IF; RETURN NEW; END $$");
        cnn().execute("CREATE TRIGGER falla_aud30 BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] FOR EACH ROW EXECUTE FUNCTION falla_aud30()");
    } else {
        cnn().execute("CREATE TRIGGER falla_aud30 BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] WHEN NEW.Aud_EmpCve = 30 BEGIN "
                      "SELECT RAISE(ABORT, 'auditoria bloqueada'); END");
    }
    const auto logueadas = [&](const QString& donde) {
        return contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV=1 AND " + donde);
    };
    const auto dias = [&](const QString& donde) { return contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE " + donde); };
    {
        HE_ImportaChecadas imp(&log);
        EXPECT_FALSE(imp.importaTexto(archivo, false, QDate(), false, false).ok);
    }
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se pudo insertar el registro de auditoría.")));
    EXPECT_EQ(cnn().transactionDepth(), 0);
    if (cnn().provider() == nProviderSqlite) {
        // Blocks of 500 punches: employees 1 to 25 were kept whole, nothing after them.
        EXPECT_EQ(logueadas("AUD_EMPCVE <= 25"), 500);
        EXPECT_EQ(dias("REG_EMPCVE <= 25 AND REG_ENTRADA1 > 0 AND REG_SALIDA2 > 0"), 250);
        EXPECT_EQ(logueadas("AUD_EMPCVE > 25"), 0);
        EXPECT_EQ(dias("REG_EMPCVE > 25"), 0);
    } else {
        // One employee a block: those before him kept, nothing of his, none after him.
        EXPECT_EQ(logueadas("AUD_EMPCVE < 30"), 580);
        EXPECT_EQ(logueadas("AUD_EMPCVE >= 30"), 0);
        EXPECT_EQ(dias("REG_EMPCVE >= 30"), 0);
    }
    cnn().execute(cnn().provider() == nProviderPostgres ? "DROP TRIGGER falla_aud30 ON [MOVIMIENTOS AUDITORIA]" : "DROP TRIGGER falla_aud30");
    HE_ImportaChecadas otra(&log);
    ASSERT_TRUE(otra.importaTexto(archivo, false, QDate(), false, false).ok);
    EXPECT_EQ(logueadas("1=1"), 1200);
    EXPECT_EQ(dias("REG_ENTRADA1 > 0 AND REG_SALIDA2 > 0"), 600);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_VALIDO=0"), 0);
}

// The closing message tells how many punches were placed and how many refused, and why: an
// import whose every punch was refused never reads as a plain success.
TEST_P(ImportaChecadas, TheClosingMessageCountsPlacedAndRefusedPunches)
{
    cnn().execute("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 3");
    const QDate dia(2024, 3, 4);
    const QString archivo = dir.filePath("rechazos.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    for (const auto& [e, t] : {std::pair{1L, QTime(8, 0)}, std::pair{1L, QTime(17, 0)}, std::pair{2L, QTime(7, 55)},
                               std::pair{1L, QTime(17, 30)}, std::pair{9999L, QTime(8, 0)}, std::pair{3L, QTime(8, 0)}})
        f.write(registro(e, QDateTime(dia, t)).toLatin1() + "\n");
    f.close();
    struct Vuelta {
        long colocadas;
        QMap<QString, long> rechazos;
    };
    const Vuelta vueltas[] = {
        {3,
         {{QStringLiteral("No se permiten más registros en este turno"), 1},
          {QStringLiteral("No existe el empleado"), 1},
          {QStringLiteral("Empleado dado de BAJA"), 1}}},
        // the same file again: every punch is already in the raw log
        {0, {{QStringLiteral("Está tratando de registrarse dos veces"), 5}, {QStringLiteral("Empleado dado de BAJA"), 1}}},
    };
    for (const Vuelta& v : vueltas) {
        HE_ImportaChecadas imp(&log);
        const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.registros, 6);
        EXPECT_EQ(r.colocadas, v.colocadas);
        EXPECT_EQ(r.rechazos, v.rechazos);
        const QString texto = HE_ImportaChecadas::textoFinal(r);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Proceso terminado.\n\nChecadas colocadas: %1\nChecadas rechazadas: %2")
                                         .arg(v.colocadas)
                                         .arg(6 - v.colocadas)))
            << texto.toStdString();
        for (auto it = v.rechazos.cbegin(); it != v.rechazos.cend(); ++it)
            EXPECT_TRUE(texto.contains(QStringLiteral("\n   %1: %2").arg(it.key()).arg(it.value()))) << texto.toStdString();
    }
}

TEST_P(ImportaChecadas, MergeConcatenatesInTheProgram)
{
    QDir().mkpath(dir.filePath("a b;c"));
    const QString carpeta = dir.filePath("a b;c");
    for (const char* n : {"1.txt", "2.txt"}) {
        QFile f(carpeta + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(n) + "\n");
    }
    QString nombre;
    ASSERT_TRUE(HE_ImportaChecadas::unirArchivos(carpeta, nombre));
    QFile u(carpeta + "/" + nombre);
    ASSERT_TRUE(u.open(QIODevice::ReadOnly));
    EXPECT_EQ(u.readAll(), QByteArray("1.txt\n2.txt\n"));
    QDir().mkpath(dir.filePath("vacia"));
    ASSERT_TRUE(HE_ImportaChecadas::unirArchivos(dir.filePath("vacia"), nombre));
    EXPECT_EQ(QFileInfo(dir.filePath("vacia/" + nombre)).size(), 0);
}

KV_DB_TEST_SUITE(ImportaChecadas);
