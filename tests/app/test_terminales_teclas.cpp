// The three terminal screens on the demo company, opened from their menus as a clerk opens them
// and worked only by keys: the number typed into the entry box and sent by Enter, the screen's
// answer, the rows it stores, the screen closed by Escape. The time clock's entry is what lets
// the incidence terminal open a leave and the canteen serve a meal. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "core/Ajustes.h"
#include "controls/nGrid.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "engine/PeriodosBloqueo.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECCOM.h"
#include "devices/terminales/PRO_LECINC.h"
#include "devices/terminales/PRO_LECTORCLUBES.h"
#include "devices/terminales/FechaFoto.h"
#include "devices/terminales/PRO_LECTRJ_DISE.h"
#include "devices/terminales/PRO_LECTRJ_DISECOM.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/RelojTerminal.h"

#include <QApplication>
#include <QLabel>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

namespace terminales_teclas {
using kvtest::asienta;
using kvtest::Engine;

class TerminalesTeclas : public kvtest::DemoEnMotor {
protected:
    TerminalesTeclas(int edicion = 0) : DemoEnMotor("termteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30))
    {
        if (edicion) d.edicion = edicion;
    }

    void SetUp() override
    {
        DemoEnMotor::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kv::devices::terminal::fijarReloj([this] { return ahora; });
        // This workstation is terminal 1 of the company's catalogue.
        kv::cnn().execute(QStringLiteral("DELETE FROM [CATALOGO TERMINALES] WHERE Ter_ID = 1"));
        ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TERMINALES] (Ter_ID, Ter_Nombre) VALUES (1, 'Caseta norte')")));
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 1);
        // The settings these screens read, as the company's settings window leaves them.
        const struct {
            const char* clave;
            const char* valor;
        } ajustes[] = {{"BATCH_CAM", "0"}, {"NDIGTAR", "0"}, {"PER_CHKBJ", ""}, {"ETESPERA", "5"}, {"ETANTICIP", "0"},
                       {"IR_NOVALIT", ""}, {"DES_INI", "700"}, {"DES_FIN", "1000"}, {"COM_INI", "1300"},
                       {"COM_FIN", "1600"}, {"CEN_INI", "1900"}, {"CEN_FIN", "200"}, {"PER_COMSE", ""}};
        for (const auto& a : ajustes) ConfigEmpresa().Grabar(QString::fromLatin1(a.clave), QString::fromLatin1(a.valor));
        ConfigEmpresa().Leer();
        // Three active employees with a shift and on no terminal of their own; a date past the
        // demo's days, so that no day row is there before the screens write one.
        {
            nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE <> 0 AND NTURNO > 0 ORDER BY NTRAB"));
            for (; !rs.eof() && empleados.size() < 3; rs.moveNext()) empleados << rs.toLong(QStringLiteral("NTRAB"));
        }
        ASSERT_EQ(empleados.size(), 3);
        for (long e : empleados) kv::cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTERMINAL = 0 WHERE NTRAB = %1").arg(e));
        dia = QDate::currentDate().addDays(21);
        while (dia.dayOfWeek() != 2) dia = dia.addDays(1);
    }
    void TearDown() override
    {
        kv::devices::terminal::fijarReloj({});
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        DemoEnMotor::TearDown();
    }

    // menu → entrada opens the screen V modally; f works it, then Escape closes it.
    template <class V>
    void abre(const QString& menuNombre, const QString& entrada, std::function<void(V*)> f)
    {
        abreModal<V>(menuNombre, entrada, [&](V* w) {
            f(w);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
            asienta();
        });
    }
    // The person presents number at hh:mm of the test's day: typed key by key into the entry
    // box, which holds the focus, and sent by Enter. The answer is read whole, never cut by its label.
    template <class V>
    void presenta(V* w, long numero, int hh, int mm)
    {
        ahora = QDateTime(dia, QTime(hh, mm));
        EXPECT_EQ(QApplication::focusWidget(), w->stxtEmpleado) << "the entry box keeps the focus";
        // The number shown by the last pass stays until the screen resets: typed over.
        kvtest::tecleaAqui(QString::number(numero), Qt::Key_Return);
        asienta();
        EXPECT_TRUE(seLeeEntero(w->slblMensaje)) << w->slblMensaje->text().toStdString() << " at " << w->slblMensaje->font().pointSize()
                                                 << " pt, cut in its label";
    }
    // The label shows its whole text: its wrapped lines fit the label's box.
    static bool seLeeEntero(const QLabel* l)
    {
        const QRect caja = l->contentsRect();
        const QRect r = QFontMetrics(l->font()).boundingRect(caja, int(l->alignment()) | Qt::TextWordWrap, l->text());
        return r.height() <= caja.height() && r.width() <= caja.width();
    }
    QString fila(long emp, const char* columnas)
    {
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?")
                                           .arg(QString::fromLatin1(columnas)),
                                       {qlonglong(emp), dia.startOfDay()});
        if (rs.eof()) return QStringLiteral("sin fila");
        QStringList v;
        for (const QString& c : QString::fromLatin1(columnas).split(QLatin1Char(','))) v << QString::number(rs.toLong(c.trimmed()));
        return v.join(QLatin1Char('|'));
    }
    QString auditoria(int tipo)
    {
        QStringList v;
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT AUD_EMPCVE, AUD_HORA, AUD_IMPORTE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV = ? "
                                                      "AND AUD_FECHA >= ? ORDER BY AUD_FECHA, AUD_HORA"),
                                       {tipo, dia.startOfDay()});
        for (; !rs.eof(); rs.moveNext())
            v << QStringLiteral("%1:%2:%3").arg(rs.toLong(QStringLiteral("AUD_EMPCVE"))).arg(rs.toLong(QStringLiteral("AUD_HORA"))).arg(rs.toLong(QStringLiteral("AUD_IMPORTE")));
        return v.join(QLatin1Char(' '));
    }

    QDateTime ahora = QDateTime::currentDateTime();
    QDate dia;
    QList<long> empleados;
};

// Relojes → "Terminal de reloj checador": the caption names the terminal; an entry is stored in
// the day row and the audit log; a second presentation within the waiting minutes is refused
// and writes nothing; someone of another terminal and an unknown number are refused by name.
TEST_P(TerminalesTeclas, RelojChecadorPorTeclas)
{
    const long a = empleados[0], b = empleados[1];
    kv::cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTERMINAL = 2 WHERE NTRAB = %1").arg(b));
    abre<kv::devices::PRO_LECTRJ>(QStringLiteral("Relojes"), QStringLiteral("Terminal de reloj checador"), [&](kv::devices::PRO_LECTRJ* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        EXPECT_TRUE(w->slblMensaje->text().isEmpty());

        presenta(w, a, 7, 3);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_FALSE(w->slblEmpleado->text().isEmpty());
        EXPECT_FALSE(w->slblEmpleado->text().contains(QLatin1Char('/')));
        EXPECT_EQ(fila(a, "REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2"), QStringLiteral("7031|0|0|0"));
        EXPECT_EQ(auditoria(1), QStringLiteral("%1:7031:0").arg(a));
        kvtest::foto(QStringLiteral("terminal-reloj"), w);

        presenta(w, a, 7, 7);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRARSE DOS VECES "));
        kvtest::foto(QStringLiteral("terminal-reloj-dos-veces"), w);
        EXPECT_EQ(fila(a, "REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2"), QStringLiteral("7031|0|0|0"));
        EXPECT_EQ(auditoria(1), QStringLiteral("%1:7031:0").arg(a)) << "a repeat writes nothing";

        presenta(w, b, 7, 10);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
        EXPECT_FALSE(w->slblEmpleado->text().isEmpty()) << "the person's name is shown with the refusal";
        EXPECT_EQ(fila(b, "REG_ENTRADA1"), QStringLiteral("sin fila"));

        presenta(w, 987654, 7, 12);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
        EXPECT_EQ(auditoria(1), QStringLiteral("%1:7031:0").arg(a));
    });
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// Relojes → "Terminal de incidencias" after the entry punched at the time clock: leaving opens
// incidence 1 with the default concept and marks the day's permit; coming back 40 minutes later
// closes it and adds the minutes; a reading within the waiting minutes is refused.
TEST_P(TerminalesTeclas, IncidenciasTrasLaEntradaDelReloj)
{
    const long a = empleados[0], b = empleados[1];
    // The demo's catalogue holds payroll concepts only: an hour permit is added, as the
    // incidence catalogue would, and made the terminal's default.
    ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMBRECORTO, TIPOMOV) "
                                                 "VALUES (90, 'Permiso personal', 'PP', 2)")));
    const QVariant concepto = 90;
    const QString nombre = QStringLiteral("Permiso personal");
    ConfigEmpresa().Grabar(QStringLiteral("CIPREDET"), concepto.toString());
    ConfigEmpresa().Leer();

    abre<kv::devices::PRO_LECTRJ>(QStringLiteral("Relojes"), QStringLiteral("Terminal de reloj checador"),
                                  [&](kv::devices::PRO_LECTRJ* w) { presenta(w, a, 7, 50); });
    ASSERT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("7501"));

    abre<kv::devices::PRO_LECINC>(QStringLiteral("Relojes"), QStringLiteral("Terminal de incidencias"), [&](kv::devices::PRO_LECINC* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        presenta(w, a, 10, 0);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text().trimmed(), nombre);
        EXPECT_EQ(fila(a, "Reg_IniPer, Reg_MinPer"), QStringLiteral("10001|0"));

        presenta(w, a, 10, 4);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("EL INICIO DEL LA INCIDENCIA YA FUE REGISTRADO"));
        kvtest::foto(QStringLiteral("terminal-incidencias-inicio"), w);

        presenta(w, a, 10, 40);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA "));
        EXPECT_EQ(fila(a, "Reg_IniPer, Reg_MinPer"), QStringLiteral("0|40"));
        kvtest::foto(QStringLiteral("terminal-incidencias"), w);

        // No entry punched today: refused by name, nothing recorded (the audit row all the same).
        presenta(w, b, 10, 45);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("EL EMPLEADO NO REGISTRO SU ENTRADA A LA EMPRESA"));
        kvtest::foto(QStringLiteral("terminal-incidencias-sin-entrada"), w);
    });
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT INC_EMPCVE, INC_REG, INC_HINICIO, INC_HFIN, INC_CONCVE FROM [REGISTRO INCIDENCIAS] "
                                                  "WHERE INC_FECHA = ? ORDER BY INC_EMPCVE, INC_REG"),
                                   {dia.startOfDay()});
    QStringList inc;
    for (; !rs.eof(); rs.moveNext())
        inc << QStringLiteral("%1:%2:%3-%4/%5")
                   .arg(rs.toLong(QStringLiteral("INC_EMPCVE")))
                   .arg(rs.toLong(QStringLiteral("INC_REG")))
                   .arg(rs.toLong(QStringLiteral("INC_HINICIO")))
                   .arg(rs.toLong(QStringLiteral("INC_HFIN")))
                   .arg(rs.toLong(QStringLiteral("INC_CONCVE")));
    EXPECT_EQ(inc.join(QLatin1Char(' ')), QStringLiteral("%1:1:10001-10401/%2").arg(a).arg(concepto.toInt()));
    EXPECT_EQ(auditoria(3), QStringLiteral("%1:10001:0 %1:10402:0 %2:10451:0").arg(a).arg(b));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// Comedor → "Terminal de comedor": the meal follows the window the time falls in and is counted
// on the day row the clock's entry made; the same person twice in a row is refused, served again
// once someone else was; no day row (and no leave to make one) is refused by name.
TEST_P(TerminalesTeclas, ComedorSobreLaFilaDelReloj)
{
    const long a = empleados[0], b = empleados[1], c = empleados[2];
    abre<kv::devices::PRO_LECTRJ>(QStringLiteral("Relojes"), QStringLiteral("Terminal de reloj checador"), [&](kv::devices::PRO_LECTRJ* w) {
        presenta(w, a, 7, 50);
        presenta(w, b, 7, 51);
    });
    ASSERT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("7501"));
    ASSERT_EQ(fila(b, "REG_ENTRADA1"), QStringLiteral("7511"));

    abre<kv::devices::PRO_LECCOM>(QStringLiteral("Comedor"), QStringLiteral("Terminal de comedor"), [&](kv::devices::PRO_LECCOM* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        presenta(w, a, 8, 15);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Número de comidas registradas = 1"));
        EXPECT_EQ(fila(a, "REG_COM1, REG_COM2, REG_COM3, REG_ENTRADA1"), QStringLiteral("1|0|0|7501"));
        kvtest::foto(QStringLiteral("terminal-comedor"), w);

        presenta(w, a, 8, 20);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRAR UNA COMIDA DOS VECES"));
        kvtest::foto(QStringLiteral("terminal-comedor-dos-veces"), w);

        presenta(w, c, 8, 25);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO REGISTRO SU ENTRADA A LA EMPRESA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Por favor pase a registrar su entrada"));
        EXPECT_EQ(fila(c, "REG_COM1"), QStringLiteral("sin fila"));

        presenta(w, b, 8, 30);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));

        presenta(w, a, 14, 0);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Número de comidas registradas = 2"));
        EXPECT_EQ(fila(a, "REG_COM1, REG_COM2, REG_COM3"), QStringLiteral("1|1|0"));
    });
    EXPECT_EQ(fila(a, "REG_COM1, REG_COM2, REG_COM3"), QStringLiteral("1|1|0"));
    EXPECT_EQ(fila(b, "REG_COM1, REG_COM2, REG_COM3"), QStringLiteral("1|0|0"));
    EXPECT_EQ(auditoria(2), QStringLiteral("%1:1:1 %2:1:1 %1:2:2").arg(a).arg(b));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalesTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

// The same demo company made as one of edition 6, whose canteen terminal has the designed face.
class TerminalDisenadaTeclas : public TerminalesTeclas {
protected:
    TerminalDisenadaTeclas() : TerminalesTeclas(Insta::kEdicion6) {}

    // The list of last consumptions, row by row: number|name|date and time|consumption.
    static QStringList consumos(nGrid* g)
    {
        QStringList v;
        for (long r = 1; r <= g->Rows(); ++r) {
            QStringList c;
            for (int k = 1; k <= 4; ++k) c << g->TextMatrix(r, k).toString();
            v << c.join(QLatin1Char('|'));
        }
        return v;
    }
    // A shift of known hours, 08:00 to 17:00 every day without tolerance, for those employees.
    void turnoDeOcho(std::initializer_list<long> quienes)
    {
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
        ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,"
                                                     "Domingo) VALUES (90,'Oficina ocho',0")
                                      + horario + QLatin1Char(')')));
        for (long e : quienes) kv::cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 90 WHERE NTRAB = %1").arg(e));
    }
    QString nombre(long emp)
    {
        return kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(emp)}).toString().replace(QLatin1Char('/'), QLatin1Char(' '));
    }
};

// Comedor → "Terminal de comedor" in edition 6 opens the designed canteen screen: the day's
// canteen rows listed at opening, latest first; a meal typed by number shows the result panel
// over the cards with the number in it and adds its row at the top of the list; the repeat, the
// missing entry and an unknown number are refused by the screen's own texts, writing nothing.
TEST_P(TerminalDisenadaTeclas, ComedorDisenadoPorTeclas)
{
    ASSERT_EQ(Insta::swEmpresa, Insta::kEdicion6);
    const long a = empleados[0], b = empleados[1], c = empleados[2];
    // This edition's time clock records no punches: the day rows are those the clocks' collection left.
    for (long e : {a, b})
        ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (?, ?, 7501)"),
                                      {dia.startOfDay(), qlonglong(e)}));
    // A breakfast served to b before the screen was opened, and one of the day before.
    const struct {
        QDate fecha;
        int hh, mm;
    } previos[] = {{dia, 7, 55}, {dia.addDays(-1), 13, 30}};
    for (const auto& p : previos)
        ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (AUD_EMPCVE, AUD_FECHA, AUD_HORA, AUD_IMPORTE, AUD_TIPOMOV, "
                                                     "AUD_FECHAPROC) VALUES (?, ?, 1, 1, 2, ?)"),
                                      {qlonglong(b), QDateTime(p.fecha, QTime(p.hh, p.mm)), p.fecha.startOfDay()}));
    ahora = QDateTime(dia, QTime(8, 0));
    abre<kv::devices::PRO_LECTRJ_DISECOM>(QStringLiteral("Comedor"), QStringLiteral("Terminal de comedor"), [&](kv::devices::PRO_LECTRJ_DISECOM* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        nGrid* g = w->cara->nGrid1;
        EXPECT_EQ(w->cara->lblLista->text(), QStringLiteral("Últimos consumos"));
        EXPECT_EQ(consumos(g), QStringList{QStringLiteral("%1|%2|%3 07:55:00|1").arg(b).arg(nombre(b), dia.toString(QStringLiteral("yyyy/MM/dd")))});
        EXPECT_TRUE(w->cara->Ventana->isHidden()) << "idle: no result panel";
        kvtest::foto(QStringLiteral("terminal-comedor-disenada"), w);

        presenta(w, a, 8, 15);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Número de comidas registradas = 1"));
        EXPECT_EQ(w->slblEmpleado->text(), nombre(a));
        EXPECT_TRUE(w->cara->Ventana->isVisible());
        EXPECT_EQ(w->cara->nText1->text(), QString::number(a)) << "the number identified, in the panel";
        EXPECT_FALSE(w->cara->FechaFoto1->isVisible());
        EXPECT_FALSE(w->cara->lblCumple->isVisible());
        EXPECT_EQ(fila(a, "REG_COM1, REG_COM2, REG_COM3, REG_ENTRADA1"), QStringLiteral("1|0|0|7501"));
        ASSERT_EQ(g->Rows(), 2);
        EXPECT_EQ(consumos(g).first(), QStringLiteral("%1|%2|%3 08:15:00|1").arg(a).arg(nombre(a), dia.toString(QStringLiteral("yyyy/MM/dd"))));
        // The number, the date and time and the consumption are read whole in their columns.
        const QFontMetrics fm(g->surface()->font());
        for (int k : {1, 3, 4})
            EXPECT_LE(fm.horizontalAdvance(g->FormatText(1, k)), g->ColWidth(k) - 4) << g->TextMatrix(1, k).toString().toStdString() << " cut";
        kvtest::foto(QStringLiteral("terminal-comedor-disenada-comida"), w);

        presenta(w, a, 8, 20);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRAR UNA COMIDA DOS VECES"));
        EXPECT_EQ(w->slblMensaje->font().pointSize(), 28);
        EXPECT_EQ(g->Rows(), 2) << "a repeat adds no consumption";

        presenta(w, c, 8, 25);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO REGISTRÓ SU ENTRADA A LA EMPRESA"));
        EXPECT_EQ(w->slblMensaje->font().pointSize(), 29);
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Por favor pase a registrar su entrada"));
        EXPECT_EQ(fila(c, "REG_COM1"), QStringLiteral("sin fila"));
        kvtest::foto(QStringLiteral("terminal-comedor-disenada-sin-entrada"), w);

        presenta(w, 987654, 8, 30);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
        EXPECT_EQ(g->Rows(), 2);
    });
    EXPECT_EQ(fila(a, "REG_COM1, REG_COM2, REG_COM3"), QStringLiteral("1|0|0"));
    EXPECT_EQ(fila(b, "REG_COM1, REG_COM2, REG_COM3"), QStringLiteral("0|0|0"));
    EXPECT_EQ(auditoria(2), QStringLiteral("%1:1:1 %2:1:1").arg(b).arg(a));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// Relojes → "Terminal de reloj checador" in edition 6 opens the designed time clock: a late entry
// is stored and listed under "Personas con retardo:" with its minutes, an entry on time is stored
// and not listed, the result panel shows the number identified, an unknown number is refused.
TEST_P(TerminalDisenadaTeclas, RelojDisenadoPorTeclas)
{
    const long a = empleados[0], b = empleados[1];
    ASSERT_NO_FATAL_FAILURE(turnoDeOcho({a, b}));
    ahora = QDateTime(dia, QTime(7, 50));
    abre<kv::devices::PRO_LECTRJ_DISE>(QStringLiteral("Relojes"), QStringLiteral("Terminal de reloj checador"), [&](kv::devices::PRO_LECTRJ_DISE* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        EXPECT_EQ(w->cara->lblLista->text(), QStringLiteral("Personas con retardo:"));
        nGrid* g = w->cara->nGrid1;
        EXPECT_EQ(g->Rows(), 0);
        EXPECT_TRUE(w->cara->Ventana->isHidden());

        presenta(w, b, 7, 55);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(w->cara->nText1->text(), QString::number(b));
        EXPECT_TRUE(w->cara->Ventana->isVisible());
        EXPECT_EQ(fila(b, "REG_ENTRADA1"), QStringLiteral("7551"));
        EXPECT_EQ(g->Rows(), 0) << "on time: not listed";

        presenta(w, a, 8, 20);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("8201"));
        ASSERT_EQ(g->Rows(), 1);
        EXPECT_EQ(g->TextMatrix(1, 1).toString(), w->slblEmpleado->text());
        EXPECT_EQ(g->TextMatrix(1, 2).toInt(), 20);
        kvtest::foto(QStringLiteral("terminal-reloj-disenado"), w);

        presenta(w, 987654, 8, 25);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
    });
    EXPECT_EQ(auditoria(1), QStringLiteral("%1:7551:0 %2:8201:0").arg(b).arg(a));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// The lock by accumulated lateness at the designed time clock, on a week whose maximum is two:
// the first two late entries are stored with their count in the observation, the second locks
// (audit 61), the third is refused by name and writes nothing; an exempt employee's late entry
// is stored uncounted, and the locked employee's entry on time is stored.
TEST_P(TerminalDisenadaTeclas, BloqueoPorRetardosPorTeclas)
{
    const long a = empleados[0], b = empleados[1];
    ASSERT_NO_FATAL_FAILURE(turnoDeOcho({a, b}));
    const QDate lunes = dia.addDays(-1);
    // The settings as "Bloqueo de retardos" leaves them: the lock on, one period, b exempt.
    ConfigEmpresa().Grabar(QStringLiteral("BLOQ_RET"), QStringLiteral("1"));
    ConfigEmpresa().Leer();
    kv::PeriodosBloqueo p;
    p.renglon(1) = {lunes, lunes.addDays(6), 2, 1};
    p.filtros[kv::PeriodosBloqueo::Empleados] = QString::number(b);
    ASSERT_TRUE(kv::PeriodosBloqueo::grabar(p));
    ASSERT_TRUE(p.grabarFiltros());
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQMODIF"), QStringLiteral("1")));
    const QString periodo = lunes.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ") + lunes.addDays(6).toString(QStringLiteral("dd/MM/yy"));
    const QDate martes = dia;
    const auto cuenta = [&](long e) {
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT RET_NUM, RET_BLOQUEO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(e)});
        return rs.eof() ? QStringLiteral("sin fila") : QStringLiteral("%1|%2").arg(rs.toLong(QStringLiteral("RET_NUM"))).arg(rs.toBool(QStringLiteral("RET_BLOQUEO")) ? 1 : 0);
    };
    ahora = QDateTime(martes, QTime(7, 50));
    abre<kv::devices::PRO_LECTRJ_DISE>(QStringLiteral("Relojes"), QStringLiteral("Terminal de reloj checador"), [&](kv::devices::PRO_LECTRJ_DISE* w) {
        dia = martes;
        presenta(w, a, 8, 20);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("La entrada se registró, con retardo de 20 minutos\r\ncuenta con 1 retardo en el período ") + periodo + QLatin1Char('.'));
        EXPECT_EQ(cuenta(a), QStringLiteral("1|0"));

        dia = martes.addDays(1);
        presenta(w, a, 9, 5);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("La entrada se registró, con retardo de 1 hora 5 minutos\r\ncuenta con 2 retardos en el período ") + periodo + QLatin1Char('.'));
        EXPECT_EQ(cuenta(a), QStringLiteral("2|1"));
        EXPECT_TRUE(seLeeEntero(w->lblObs)) << "the observation's two lines read whole";
        kvtest::foto(QStringLiteral("terminal-reloj-disenado-bloquea"), w);

        dia = martes.addDays(2);
        presenta(w, a, 8, 15);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("No es posible registrar su asistencia, cuenta con 2 retardos acumulados en el período ") + periodo + QLatin1Char('.'));
        EXPECT_EQ(w->lblObs->text(), QStringLiteral("Por favor verifique con Recursos Humanos."));
        EXPECT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("sin fila"));
        kvtest::foto(QStringLiteral("terminal-reloj-disenado-bloqueado"), w);

        presenta(w, b, 8, 30);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(fila(b, "REG_ENTRADA1"), QStringLiteral("8301"));
        EXPECT_EQ(cuenta(b), QStringLiteral("0|0")) << "exempt: not counted";

        dia = martes.addDays(3);
        presenta(w, a, 7, 58);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("7581"));
    });
    EXPECT_EQ(cuenta(a), QStringLiteral("2|1"));
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV = 61 AND AUD_EMPCVE = ?"), {qlonglong(a)}).toInt(), 1);
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalDisenadaTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

// The demo company made as one of edition 721, a club whose members are its employees.
class LectorClubesTeclas : public TerminalesTeclas {
protected:
    LectorClubesTeclas() : TerminalesTeclas(Insta::kEdicion721) {}
};

// Relojes → "Lector de acceso a clubes": the member's access is stored as a punch; the member's
// own data (amount with two decimals, date, text without "/") and earlier accesses are shown;
// an unknown number is refused with the club's own words.
TEST_P(LectorClubesTeclas, AccesoDelSocioPorTeclas)
{
    ASSERT_EQ(Insta::swEmpresa, Insta::kEdicion721);
    const long a = empleados[0];
    const QDate vence(2027, 6, 30);
    ASSERT_TRUE(kv::cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = 150.5, NFECV = ?, NDISP2 = 'PLATA/ANUAL' WHERE NTRAB = ?"),
                                  {vence.startOfDay(), qlonglong(a)}));
    // An access of two days before.
    ASSERT_TRUE(kv::cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (?, ?, 7301)"),
                                  {dia.addDays(-2).startOfDay(), qlonglong(a)}));
    abre<kv::devices::PRO_LECTORCLUBES>(QStringLiteral("Relojes"), QStringLiteral("Lector de acceso a clubes"), [&](kv::devices::PRO_LECTORCLUBES* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("1 - Caseta norte"));
        presenta(w, a, 7, 3);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_EQ(w->lblObs2->text(), QStringLiteral("PLATA ANUAL"));
        EXPECT_EQ(w->Label3->text(), vence.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(w->Label4->text(), QStringLiteral("150.50"));
        EXPECT_EQ(fila(a, "REG_ENTRADA1"), QStringLiteral("7031"));
        ASSERT_GE(w->nGrid1->Rows(), 1);
        EXPECT_EQ(w->nGrid1->TextMatrix(1, 1).toString(), QString::number(a));
        EXPECT_TRUE(w->nGrid1->TextMatrix(1, 3).toString().startsWith(dia.addDays(-2).toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 07:30")))
            << w->nGrid1->TextMatrix(1, 3).toString().toStdString();
        kvtest::foto(QStringLiteral("lector-clubes"), w);

        presenta(w, 987654, 7, 10);
        EXPECT_EQ(w->slblMensaje->text(), QStringLiteral("NO EXISTE EL NÚMERO DE SOCIO"));
    });
    EXPECT_EQ(auditoria(1), QStringLiteral("%1:7031:0").arg(a));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, LectorClubesTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace terminales_teclas
