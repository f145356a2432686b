// The weekly overtime listing on both engines, read back from its PDF and its sheet: the week from
// the first date, the minimum interval, the printing modes, the special form, cells too wide for
// their five characters, the stored settings and the change counter, a restricted user, the
// sheet's rows against the printed lines, and the empty grid down to the end of each page.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/GlobalesArchivos.h"
#include "core/RutinasAsistencia.h"
#include "common/LectoresExternos.h"
#include "core/Xlsx.h"
#include "core/XlsxReader.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "reports/hours/SemanalExtras.h"

#include <QFile>
#include <QJsonArray>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace horas_semanal {

using kv::reports::SemanalExtras;

const QDate kMiercoles(2026, 3, 4);

class HorasSemanal : public kvtest::HorasDbTest {
protected:
    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        Globales::setAbreConSistemaHook([this](const QString& f) {
            abiertos << f;
            return true;
        });
    }
    void TearDown() override
    {
        Globales::setAbreConSistemaHook({});
        for (const QString& f : abiertos) QFile::remove(f);
        kvtest::HorasDbTest::TearDown();
    }
    // A day row from 08:00 to the exit (stored form) with authorised hours.
    void fila(long n, const QDate& d, int salida, double autorizadas = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, REG_HEHORAS) "
                            "VALUES (?, ?, 1, 8001, ?, ?)"),
             {Sql::fechaParam(d), qlonglong(n), salida, autorizadas});
    }
    SemanalExtras::Opciones opciones()
    {
        auto o = SemanalExtras::defaults();
        o.desde = kMiercoles;
        o.hasta = kMiercoles.addDays(6);
        o.minutos = QStringLiteral("0");
        return o;
    }
    QString correr(SemanalExtras::Opciones& o, bool* ok = nullptr)
    {
        SemanalExtras s;
        const bool r = s.imprimir(o);
        if (ok) *ok = r;
        m_empleados = s.empleados();
        m_libro = s.libro();
        if (!r) return QString();
        return textoPdf(m_dir, false);
    }
    static QString lineaDe(const QString& t, const QString& nombre)
    {
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (l.contains(nombre)) return l.simplified();
        return QString();
    }
    QStringList abiertos;
    QTemporaryDir m_dir;
    int m_empleados = 0;
    QString m_libro;
};

TEST_P(HorasSemanal, SemanaDesdeLaPrimeraFecha)
{
    // Employee 1: Wednesday two hours over, one authorised; Tuesday after the week (not counted).
    fila(1, kMiercoles, 19001, 1);
    fila(1, kMiercoles.addDays(7), 19001);
    // Employee 2: all authorised, never printed.
    fila(2, kMiercoles.addDays(1), 19001, 2);
    auto o = opciones();
    o.hasta = kMiercoles.addDays(30); // a later "al" does not widen the week
    const QString t = correr(o);
    EXPECT_EQ(m_empleados, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Mie Jue Vie Sab Dom Lun Mar")) || t.simplified().contains(QStringLiteral("Mie Jue Vie Sab Dom Lun Mar")))
        << t.toStdString();
    EXPECT_EQ(lineaDe(t, QStringLiteral("PEREZ LUIS")), QStringLiteral("1 PEREZ LUIS ¦ 2.00 1.00¦ ¦ ¦ ¦ ¦ ¦ ¦ 2.00 1.00¦"));
    EXPECT_TRUE(lineaDe(t, QStringLiteral("GOMEZ ANA")).isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Total general de empleados 1")));

    // An earlier "al" stops the run.
    auto mal = opciones();
    mal.hasta = kMiercoles.addDays(-1);
    bool ok = true;
    correr(mal, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
}

TEST_P(HorasSemanal, IntervaloMinimoYModos)
{
    // Employee 1: Wednesday 20 minutes not authorised, Thursday one hour; employee 2: only 20 minutes.
    fila(1, kMiercoles, 17201);
    fila(1, kMiercoles.addDays(1), 18001);
    fila(2, kMiercoles, 17201);
    const int cambiosAntes = kv::cnn().scalar(QStringLiteral("SELECT COALESCE(MAX(VALOR), 0) FROM [INSTALACION CONTROL DE CAMBIOS] WHERE ID = 1")).toInt();
    auto o = opciones();
    o.minutos = QStringLiteral("30");
    const QString t = correr(o);
    // Below the minimum: an empty H.NA cell and the authorised hours (none) shown, while the week's
    // H.NA total still holds the 20 minutes.
    EXPECT_EQ(lineaDe(t, QStringLiteral("PEREZ LUIS")), QStringLiteral("1 PEREZ LUIS ¦ ¦ 1.00 1.00¦ ¦ ¦ ¦ ¦ ¦ 1.00 1.33¦"));
    EXPECT_EQ(lineaDe(t, QStringLiteral("GOMEZ ANA")), QStringLiteral("2 GOMEZ ANA ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 0.33¦"));
    // The minimum is a company setting now, and every workstation is told to read the settings again.
    EXPECT_EQ(ConfigEmpresa().MinMin, 30);
    EXPECT_EQ(SemanalExtras::defaults().minutos, QStringLiteral("30"));
    const int cambios = kv::cnn().scalar(QStringLiteral("SELECT VALOR FROM [INSTALACION CONTROL DE CAMBIOS] WHERE ID = 1")).toInt();
    EXPECT_EQ(cambios, cambiosAntes + 1);

    // "Horas no autorizadas": only employees with a day reaching the minimum.
    auto n = opciones();
    n.minutos = QStringLiteral("30");
    n.dia = SemanalExtras::NoAutorizadas;
    n.orden = SemanalExtras::Alfabetico;
    const QString t2 = correr(n);
    EXPECT_FALSE(lineaDe(t2, QStringLiteral("PEREZ LUIS")).isEmpty());
    EXPECT_TRUE(lineaDe(t2, QStringLiteral("GOMEZ ANA")).isEmpty());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_HEXTRAS")), QStringLiteral("2|2"));
    const auto d = SemanalExtras::defaults();
    EXPECT_EQ(d.orden, SemanalExtras::Alfabetico);
    EXPECT_EQ(d.dia, SemanalExtras::NoAutorizadas);
    // The same minimum again bumps nothing.
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT VALOR FROM [INSTALACION CONTROL DE CAMBIOS] WHERE ID = 1")).toInt(), cambios);

    auto m = opciones();
    m.minutos = QStringLiteral("treinta");
    bool ok = true;
    correr(m, &ok);
    EXPECT_FALSE(ok);
}

TEST_P(HorasSemanal, FormaEspecialYCeldasAnchas)
{
    exec(QStringLiteral("UPDATE [CATALOGO TURNOS] SET TipoTurno = 2 WHERE Clave = 1"));
    fila(1, kMiercoles, 19001, 1.5);
    auto o = opciones();
    o.especial = true;
    const QString t = correr(o);
    EXPECT_EQ(lineaDe(t, QStringLiteral("PEREZ LUIS")), QStringLiteral("1 PEREZ LUIS ¦ 1.50 Ves¦ ¦ ¦ ¦ ¦ ¦ ¦ 1.50 ¦"));
    EXPECT_TRUE(t.contains(QStringLiteral("H.A Turno")));

    const struct {
        double valor;
        bool horas;
        const char* texto;
    } casos[] = {{1.5, true, "01:30"}, {12.5, false, "12.50"}, {0, false, "     "}, {-1, false, "     "},
                 {100, false, "#####"}, {100, true, "#####"}, {99.99, false, "99.99"}, {1234.5, false, "#####"}};
    for (const auto& k : casos)
        EXPECT_EQ(SemanalExtras::ajusta(SemanalExtras::celda(k.valor, k.horas)), QString::fromLatin1(k.texto)) << k.valor;
    EXPECT_EQ(SemanalExtras::celda(100, false), QStringLiteral("100.00")); // the sheet keeps it whole
}

TEST_P(HorasSemanal, HojaConLasLineasImpresas)
{
    fila(1, kMiercoles, 19001, 1);
    fila(2, kMiercoles, 18001);
    fila(4, kMiercoles, 17001); // no overtime: not printed, not in the sheet
    for (int dia = 0; dia < 7; ++dia) fila(1, kMiercoles.addDays(dia + 100), 19001); // outside the week
    auto o = opciones();
    o.excel = true;
    const QString t = correr(o);
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos.first(), m_libro);
    EXPECT_TRUE(m_libro.endsWith(QStringLiteral(".xlsx")));
    XlsxReader x(m_libro);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.text(6, 5), QString::fromUtf8("Mié")); // as the weekday is written everywhere, accented like "Sáb"
    EXPECT_EQ(x.text(7, 5), QStringLiteral("4"));
    EXPECT_EQ(x.text(10, 2), QStringLiteral("1"));
    EXPECT_EQ(x.text(10, 3), QStringLiteral("PEREZ LUIS"));
    EXPECT_EQ(x.text(10, 5).simplified(), QStringLiteral("2.00 1.00"));
    EXPECT_EQ(x.text(11, 2), QStringLiteral("2"));
    EXPECT_EQ(x.lastRow(), 11); // one row per printed line
    EXPECT_EQ(m_empleados, 2);
    const QJsonObject libro = kvtest::libroComoElPropio(m_libro); // openpyxl reads the same cells
    // The sheet's name, and the day headings in Arial 10, centred, at the bottom (the default
    // a reader gives when none is written); the rest in the book's font.
    const QJsonObject hoja = libro.value("sheets").toArray().at(0).toObject();
    EXPECT_EQ(hoja.value("name").toString(), QStringLiteral("Reporte"));
    for (int fila = 6; fila <= 8; ++fila)
        for (int columna = 5; columna <= 11; ++columna) {
            const QString ref = Xlsx::columnName(columna) + QString::number(fila);
            const QJsonObject celda = kvtest::celdaExterna(libro, 0, ref);
            EXPECT_EQ(celda.value("font").toArray(), (QJsonArray{"Arial", 10})) << ref.toStdString();
            EXPECT_EQ(celda.value("align").toArray().at(0).toString(), QStringLiteral("center")) << ref.toStdString();
            const QJsonValue vertical = celda.value("align").toArray().at(1);
            EXPECT_TRUE(vertical.isNull() || vertical.toString() == QLatin1String("bottom")) << ref.toStdString();
        }
    EXPECT_EQ(kvtest::celdaExterna(libro, 0, "B6").value("font").toArray(), (QJsonArray{"Calibri", 11}));
    EXPECT_EQ(kvtest::celdaExterna(libro, 0, "L6").value("align").toArray().at(0), QJsonValue());
}

TEST_P(HorasSemanal, UsuarioRestringidoYSinInformacion)
{
    fila(1, kMiercoles, 19001);
    fila(2, kMiercoles, 19001);
    fila(4, kMiercoles, 19001);
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    auto o = opciones();
    o.orden = SemanalExtras::Departamental;
    const QString t = correr(o);
    EXPECT_EQ(m_empleados, 1);
    EXPECT_FALSE(lineaDe(t, QStringLiteral("PEREZ LUIS")).isEmpty());
    EXPECT_TRUE(lineaDe(t, QStringLiteral("GOMEZ ANA")).isEmpty());
    EXPECT_TRUE(lineaDe(t, QStringLiteral("DIAZ EVA")).isEmpty());
    Usuario().USUARIO_CLOSE();

    // A week without day rows: the message and no document.
    auto v = opciones();
    v.desde = v.hasta = QDate(2025, 1, 1);
    bool ok = true;
    correr(v, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se encontró información a imprimir."));
}

TEST_P(HorasSemanal, RejillaHastaElFinDeCadaPagina)
{
    fila(1, kMiercoles, 19001);
    fila(2, kMiercoles, 19001);
    fila(4, kMiercoles, 19001);
    // The rows of the grid on each page: employee lines, dash lines and empty rows.
    const auto rejilla = [this](SemanalExtras::Opciones& o, int* cuerpo) {
        SemanalExtras s;
        EXPECT_TRUE(s.imprimir(o));
        *cuerpo = kv::printer().LineasRestantes(); // body lines of a page of this document
        QList<QStringList> paginas;
        const QString motor = GetParam() == kvtest::Engine::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
        const QString archivo = kvtest::guardarReporte(m_dir, QStringLiteral("semanal-rejilla-%1-%2.pdf").arg(motor).arg(++m_pdfs));
        for (const QString& p : kvtest::pdfPages(archivo)) {
            QStringList filas;
            for (const QString& l : p.split(QLatin1Char('\n')))
                if ((l.contains(QStringLiteral("¦")) || l.contains(QStringLiteral("---+---"))) && !l.contains(QStringLiteral("H.E")))
                    filas << l.simplified();
            paginas << filas;
        }
        return paginas;
    };
    const auto vacias = [](const QStringList& filas) {
        return int(std::count(filas.begin(), filas.end(), QStringLiteral("¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦")));
    };
    const struct {
        int orden;
        int paginas;  // one per department in the departmental order
        int impresos; // employee lines
    } casos[] = {{SemanalExtras::Numerico, 1, 3}, {SemanalExtras::Departamental, 3, 3}};
    for (const auto& k : casos) {
        auto o = opciones();
        o.orden = k.orden;
        int cuerpo = 0;
        const QList<QStringList> paginas = rejilla(o, &cuerpo);
        ASSERT_EQ(paginas.size(), k.paginas) << k.orden; // no page of grid alone after the last
        int lineas = 0;
        for (const QStringList& filas : paginas) {
            // Down to the last line or two of the page, dash lines and empty rows taking turns.
            EXPECT_GE(filas.size(), cuerpo - 2) << k.orden;
            EXPECT_LE(filas.size(), cuerpo) << k.orden;
            EXPECT_GT(vacias(filas), cuerpo / 2 - 6) << k.orden;
            for (int i = 1; i < filas.size(); ++i)
                EXPECT_FALSE(filas[i].startsWith(QStringLiteral("---")) && filas[i - 1].startsWith(QStringLiteral("---"))) << i;
            lineas += int(std::count_if(filas.begin(), filas.end(), [](const QString& f) { return f.contains(QStringLiteral("LUIS"))
                                                                                                || f.contains(QStringLiteral("ANA"))
                                                                                                || f.contains(QStringLiteral("EVA")); }));
        }
        EXPECT_EQ(lineas, k.impresos) << k.orden;
    }

    // Lines read but none printed: the page is the empty grid still.
    auto n = opciones();
    n.orden = SemanalExtras::Numerico;
    n.minutos = QStringLiteral("600");
    n.dia = SemanalExtras::NoAutorizadas;
    int cuerpo = 0;
    const QList<QStringList> paginas = rejilla(n, &cuerpo);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_GE(paginas[0].size(), cuerpo - 2);
    for (const QString& f : paginas[0])
        EXPECT_TRUE(f.startsWith(QStringLiteral("---")) || f == QStringLiteral("¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦")) << f.toStdString();
}

KV_DB_TEST_SUITE(HorasSemanal);

} // namespace horas_semanal
