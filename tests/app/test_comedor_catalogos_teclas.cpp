// The canteen's catalogues on the demo company, opened from the Comedor menu and worked only by
// keys: what each shows at load, the order Tab takes through it, the list grids ticked or moved by
// Enter and the arrow buttons by Space, the record saved from the bar by Enter, and the row the
// company's table then holds. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/tUsuarios.h"
#include "controls/nNavigation.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "production/comedor/COM_Reporte.h"
#include "production/comedor/COM_Concesionarios.h"
#include "production/comedor/COM_DobleTurno.h"
#include "production/comedor/COM_Limites.h"
#include "production/comedor/COM_Platillos.h"
#include "production/comedor/COM_Subsidios.h"

#include <QApplication>
#include <QDate>
#include <QTest>

namespace comedor_teclas {
using kvtest::asienta;
using kvtest::Engine;
using namespace kv::production;

class ComedorTeclas : public kvtest::DemoEnMotor {
protected:
    ComedorTeclas() : DemoEnMotor("comteclas", Demo::Datos(4, 0), QSize(1366, 768 - 40 - 30)) {}

    template <class V>
    V* abre(const QString& entrada)
    {
        auto* w = qobject_cast<V*>(abreVentana(QStringLiteral("Comedor"), entrada));
        if (w) {
            QApplication::setActiveWindow(w->window());
            (void)QTest::qWaitForWindowActive(w->window());
            asienta();
        }
        return w;
    }
    void SetUp() override
    {
        DemoEnMotor::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // the demo's own canteen set aside: each test starts from the catalogues it writes
        for (const char* t : {"Comedor Platillos", "Comedor Concesionarios", "Comedor Subsidios", "Comedor Limites", "Comedor DobleTurno", "Comedor Consumos"})
            sql(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
    static QString escalar(const QString& sql) { return kv::cnn().scalar(sql).toString(); }
    static void sql(const QString& s, const QVariantList& p = {}) { ASSERT_GE(kv::cnn().execute(s, p), 0) << s.toStdString(); }
    // The names of the widgets Tab reaches from primero, in order, among conocidos, until the
    // first comes back.
    static QString ordenTab(QWidget* primero, const QList<QWidget*>& conocidos)
    {
        QStringList orden;
        primero->setFocus(Qt::TabFocusReason);
        asienta();
        for (int i = 0; i < 30; ++i) {
            for (QWidget* k : conocidos)
                if (kvtest::enFoco(k)) {
                    if (!orden.isEmpty() && k->objectName() == orden.first()) return orden.join(QLatin1Char('|'));
                    if (orden.isEmpty() || orden.last() != k->objectName()) orden << k->objectName();
                }
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            asienta();
        }
        return orden.join(QLatin1Char('|'));
    }
    // Space on the check box or button that has the focus, then Tab.
    static void espacioYTab()
    {
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
    }
    // Tab on from the focus to the record bar, and Enter on its save (the button it offers first).
    static bool grabaConLaBarra(nBarra* barra)
    {
        for (int i = 0; i < 30 && !kvtest::enFoco(barra); ++i) {
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            asienta();
        }
        if (!kvtest::enFoco(barra)) return false;
        QTest::keyClick(barra, Qt::Key_Return);
        asienta();
        return true;
    }
    // The ticks of a grid's check column, row by row ("1,0,1").
    static QString marcas(const nGrid* g, long col)
    {
        QStringList m;
        for (long r = 1; r <= g->Rows(); ++r) m << QString::number(g->TextMatrix(r, col).toInt() != 0 ? 1 : 0);
        return m.join(QLatin1Char(','));
    }
    QList<qint64> nominas()
    {
        QList<qint64> n;
        for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT CVENOM FROM [Catalogo Nominas] ORDER BY CVENOM")); rs.ok() && !rs.eof();
             rs.moveNext())
            n << rs.toLong(QStringLiteral("CVENOM"));
        return n;
    }
};

// A subsidy typed from an empty catalogue: the new key's marker, "Activo" ticked and neither kind
// at load; the kind boxes as a pair by Space; payrolls ticked by Enter in any order and stored
// ascending; saved with no kind chosen it is a percentage.
TEST_P(ComedorTeclas, SubsidioPorTeclas)
{
    sql(QStringLiteral("DELETE FROM [Catalogo Nominas]"));
    for (int n : {12, 3, 7})
        sql(QStringLiteral("INSERT INTO [Catalogo Nominas] (CVENOM, INONOM) VALUES (?, ?)"), {n, QStringLiteral("NÓMINA %1").arg(n)});
    auto* w = abre<COM_Subsidios>(QStringLiteral("&Subsidios"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->nText1->Caption(), QStringLiteral("Clave"));
    EXPECT_EQ(w->nText2->Caption(), QStringLiteral("Descripción"));
    EXPECT_EQ(w->nText3->Caption(), QStringLiteral("Veces máximo"));
    EXPECT_EQ(w->nText4->Caption(), QStringLiteral("Fecha vig. desde"));
    EXPECT_EQ(w->nText5->Caption(), QStringLiteral("Valor"));
    EXPECT_EQ(w->nGrid1->ColHeader(1), QStringLiteral("Si"));
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_FALSE(w->nCheck2->Value());
    EXPECT_FALSE(w->nCheck3->Value());
    EXPECT_EQ(w->nGrid1->Rows(), 3);
    EXPECT_EQ(w->nGrid1->TextMatrix(1, 2).toInt(), 3);
    EXPECT_EQ(marcas(w->nGrid1, 1), QStringLiteral("0,0,0"));

    // Tab runs down the window as it reads.
    EXPECT_EQ(ordenTab(w->nText1, {w->nText1, w->nText2, w->nText3, w->nText4, w->nCheck2, w->nCheck3, w->nText5, w->nCheck1,
                                   w->nGrid1, w->barra()})
                  .toStdString(),
              "nText1|nText2|nText3|nText4|nCheck2|nCheck3|nText5|nCheck1|nGrid1|nBarra1");

    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("1")));
    EXPECT_TRUE(w->frLabel->isVisibleTo(w));
    EXPECT_TRUE(kvtest::enFoco(w->nText2));
    kvtest::tecleaAqui(QStringLiteral("COMIDA CORRIDA"));
    kvtest::tecleaAqui(QStringLiteral("2"));
    kvtest::tecleaAqui(QStringLiteral("01122026"));
    ASSERT_TRUE(kvtest::enFoco(w->nCheck2));
    // "Valor", then "Porcentaje": one of the two is ticked, and the value's caption follows.
    espacioYTab();
    EXPECT_TRUE(w->nCheck2->Value());
    EXPECT_FALSE(w->nCheck3->Value());
    EXPECT_EQ(w->nText5->Caption(), QStringLiteral("Valor"));
    ASSERT_TRUE(kvtest::enFoco(w->nCheck3));
    espacioYTab();
    EXPECT_FALSE(w->nCheck2->Value());
    EXPECT_TRUE(w->nCheck3->Value());
    EXPECT_EQ(w->nText5->Caption(), QStringLiteral("Porcentaje"));
    ASSERT_TRUE(kvtest::enFoco(w->nText5));
    kvtest::tecleaAqui(QStringLiteral("12.5"));
    // payrolls 12 and then 3, each by Enter on its row
    for (long fila : {3L, 1L}) {
        ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, fila));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        asienta();
    }
    EXPECT_EQ(marcas(w->nGrid1, 1), QStringLiteral("1,0,1"));
    ASSERT_TRUE(grabaConLaBarra(w->barra()));
    EXPECT_EQ(boxes->prompts(), QStringList());
    const QString fila = QStringLiteral("SELECT %1 FROM [Comedor Subsidios] WHERE SUB_Clave = 1");
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("SUB_Descripcion"))), QStringLiteral("COMIDA CORRIDA"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("SUB_MaximoVeces"))).toInt(), 2);
    EXPECT_EQ(kv::cnn().scalar(fila.arg(QStringLiteral("SUB_FechaVigencia"))).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("SUB_ValorPorcentaje"))), QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(escalar(fila.arg(QStringLiteral("SUB_Valor"))).toDouble(), 12.5);
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("SUB_AplicaNomina"))), QStringLiteral("3,12"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("SUB_Activo"))).toInt(), 1);
    EXPECT_FALSE(w->frLabel->isVisibleTo(w));

    // A second one, saved with no kind chosen and no payroll, with "Activo" cleared by Space.
    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("2")));
    EXPECT_FALSE(w->nCheck2->Value());
    EXPECT_FALSE(w->nCheck3->Value());
    EXPECT_EQ(marcas(w->nGrid1, 1), QStringLiteral("0,0,0"));
    kvtest::tecleaAqui(QStringLiteral("CAFE"));
    w->nCheck1->setFocus(Qt::TabFocusReason);
    asienta();
    espacioYTab();
    EXPECT_FALSE(w->nCheck1->Value());
    ASSERT_TRUE(grabaConLaBarra(w->barra()));
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUB_ValorPorcentaje FROM [Comedor Subsidios] WHERE SUB_Clave = 2")), QStringLiteral("P"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUB_AplicaNomina FROM [Comedor Subsidios] WHERE SUB_Clave = 2")), QString());
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUB_Activo FROM [Comedor Subsidios] WHERE SUB_Clave = 2")).toInt(), 0);

    // The first read again by its key: its kind, caption and payrolls as stored.
    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("1")));
    EXPECT_FALSE(w->nCheck2->Value());
    EXPECT_TRUE(w->nCheck3->Value());
    EXPECT_EQ(w->nText5->Caption(), QStringLiteral("Porcentaje"));
    EXPECT_EQ(marcas(w->nGrid1, 1), QStringLiteral("1,0,1"));
    EXPECT_EQ(w->nText4->Text().toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// A dish typed for the signed-in clerk's concessionaire: code 1 proposed, today's date and zero
// prices at load; "Precio" follows the price and VAT typed, and a net price typed over it is
// stored as typed; subsidies ticked by Enter are stored ascending.
TEST_P(ComedorTeclas, PlatilloPorTeclas)
{
    sql(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Activo) VALUES (3, 'COCINA', ?, 1)"),
        {QString::number(Usuario().USER_ID)});
    sql(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Activo) VALUES (4, 'OTRA', '', 1)"));
    sql(QStringLiteral("INSERT INTO [Comedor Platillos] (PLA_Concesionario, PLA_Codigo, PLA_Descripcion, PLA_PrecioNeto, PLA_Activo) "
                       "VALUES (4, 1, 'DE OTRA', 10, 1)"));
    for (int s : {9, 2})
        sql(QStringLiteral("INSERT INTO [Comedor Subsidios] (SUB_Clave, SUB_Descripcion, SUB_ValorPorcentaje, SUB_Valor, SUB_Activo) "
                           "VALUES (?, ?, 'V', 5, ?)"),
            {s, QStringLiteral("SUBSIDIO %1").arg(s), s == 9 ? 0 : 1});
    auto* w = abre<COM_Platillos>(QStringLiteral("&Platillos"));
    ASSERT_TRUE(w) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->concesionario(), 3);
    EXPECT_EQ(w->nText2->Text().toString(), QString()) << "the other concessionaire's dish is not shown";
    // every subsidy is offered, the inactive one too
    ASSERT_EQ(w->nGrid1->Rows(), 2);
    EXPECT_EQ(w->nGrid1->TextMatrix(1, 1).toInt(), 2);
    EXPECT_EQ(w->nGrid1->TextMatrix(2, 1).toInt(), 9);

    EXPECT_EQ(ordenTab(w->nText1, {w->nText1, w->nText2, w->nText3, w->nText4, w->nText5, w->nText6, w->nText7, w->nCheck1, w->nGrid1,
                                   w->barra()})
                  .toStdString(),
              "nText1|nText2|nText3|nText4|nText5|nText6|nText7|nCheck1|nGrid1|nBarra1");

    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("1")));
    EXPECT_TRUE(w->frLabel->isVisibleTo(w));
    EXPECT_EQ(w->nText4->Text().toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(w->nText7->Text().toDouble(), 0);
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_TRUE(kvtest::enFoco(w->nText2));
    kvtest::tecleaAqui(QStringLiteral("ENCHILADAS SUIZAS"));
    kvtest::tecleaAqui(QStringLiteral("ENCH"));
    kvtest::tecleaAqui(QStringLiteral("15122026"));
    kvtest::tecleaAqui(QStringLiteral("100"));
    kvtest::tecleaAqui(QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(w->nText7->Text().toDouble(), 116);
    // back to the price: 120 makes 136
    ASSERT_TRUE(kvtest::teclea(w->nText5, QStringLiteral("120")));
    EXPECT_DOUBLE_EQ(w->nText7->Text().toDouble(), 136);
    ASSERT_TRUE(kvtest::teclea(w->nText7, QStringLiteral("150.50")));
    EXPECT_TRUE(kvtest::enFoco(w->nCheck1));
    for (long fila : {2L, 1L}) {
        ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, fila));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        asienta();
    }
    EXPECT_EQ(marcas(w->nGrid1, 3), QStringLiteral("1,1"));
    // Enter again takes a tick off
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    asienta();
    EXPECT_EQ(marcas(w->nGrid1, 3), QStringLiteral("0,1"));
    ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, 1));
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    asienta();
    ASSERT_TRUE(grabaConLaBarra(w->barra()));
    EXPECT_EQ(boxes->prompts(), QStringList());
    const QString fila = QStringLiteral("SELECT %1 FROM [Comedor Platillos] WHERE PLA_Concesionario = 3 AND PLA_Codigo = 1");
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("PLA_Descripcion"))), QStringLiteral("ENCHILADAS SUIZAS"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("PLA_Clave"))), QStringLiteral("ENCH"));
    EXPECT_EQ(kv::cnn().scalar(fila.arg(QStringLiteral("PLA_FechaVigencia"))).toDate(), QDate(2026, 12, 15));
    EXPECT_DOUBLE_EQ(escalar(fila.arg(QStringLiteral("PLA_Precio"))).toDouble(), 120);
    EXPECT_DOUBLE_EQ(escalar(fila.arg(QStringLiteral("PLA_IVA"))).toDouble(), 16);
    EXPECT_DOUBLE_EQ(escalar(fila.arg(QStringLiteral("PLA_PrecioNeto"))).toDouble(), 150.5);
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("PLA_Subsidios"))), QStringLiteral("2,9"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("PLA_Activo"))).toInt(), 1);
    EXPECT_FALSE(w->frLabel->isVisibleTo(w));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Platillos]")).toInt(), 2);
}

// A concessionaire typed by keys: its users moved between the lists by the arrow buttons pressed
// by Space, stored in the order they were moved; the users of any concessionaire are no longer
// offered.
TEST_P(ComedorTeclas, ConcesionarioPorTeclas)
{
    QList<qint64> usuarios;
    for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT USUARIO_ID FROM [Usuarios Derechos] ORDER BY USUARIO_ID")); rs.ok() && !rs.eof();
         rs.moveNext())
        usuarios << rs.toLong(QStringLiteral("USUARIO_ID"));
    // two users besides the administrator, so that an order can be seen
    for (qint64 id : {qint64(40), qint64(41)})
        if (!usuarios.contains(id)) {
            sql(QStringLiteral("INSERT INTO [Usuarios Derechos] (USUARIO_ID, Nombre) VALUES (?, ?)"), {id, QStringLiteral("CAJERO %1").arg(id)});
            usuarios << id;
        }
    auto* w = abre<COM_Concesionarios>(QStringLiteral("Co&ncesionarios"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_EQ(w->nGrid1->Rows(), usuarios.size());
    EXPECT_EQ(w->nGrid2->Rows(), 0);

    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("1")));
    EXPECT_TRUE(w->frLabel->isVisibleTo(w));
    EXPECT_TRUE(kvtest::enFoco(w->nText2));
    kvtest::tecleaAqui(QStringLiteral("COCINA ECONÓMICA"));
    EXPECT_TRUE(kvtest::enFoco(w->nText3));
    kvtest::tecleaAqui(QStringLiteral("CAJA1"));
    // Tab runs down the window, the two lists side by side, the arrows after them.
    EXPECT_EQ(ordenTab(w->nText1, {w->nText1, w->nText2, w->nText3, w->nText4, w->nText5, w->nText6, w->nCheck1, w->nGrid1, w->nGrid2,
                                   w->nButton1[0], w->nButton1[1], w->nButton1[2], w->nButton1[3], w->barra()})
                  .toStdString(),
              "nText1|nText2|nText3|nText4|nText5|nText6|nCheck1|nGrid1|nGrid2|nButton1|nButton2|nButton3|nButton4|nBarra1");
    const auto filaDe = [](nGrid* g, qint64 id) {
        for (long r = 1; r <= g->Rows(); ++r)
            if (g->TextMatrix(r, 1).toLongLong() == id) return r;
        return 0L;
    };
    // users 41 and then 40 moved by Enter on their rows; 40 back by Enter, and over again by ">"
    for (qint64 id : {qint64(41), qint64(40)}) {
        ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, filaDe(w->nGrid1, id))) << id;
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        asienta();
    }
    EXPECT_EQ(filaDe(w->nGrid2, 41), 1);
    EXPECT_EQ(filaDe(w->nGrid2, 40), 2);
    ASSERT_TRUE(kvtest::vaARenglon(w->nGrid2, 2));
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    asienta();
    EXPECT_EQ(filaDe(w->nGrid2, 40), 0);
    ASSERT_GT(filaDe(w->nGrid1, 40), 0);
    ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, filaDe(w->nGrid1, 40)));
    for (int i = 0; i < 10 && !kvtest::enFoco(w->nButton1[0]); ++i) {
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
    }
    ASSERT_TRUE(kvtest::enFoco(w->nButton1[0]));
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    asienta();
    ASSERT_EQ(w->nGrid2->Rows(), 2);
    EXPECT_EQ(w->nGrid1->Rows(), usuarios.size() - 2);
    ASSERT_TRUE(grabaConLaBarra(w->barra()));
    EXPECT_EQ(boxes->prompts(), QStringList());
    const QString fila = QStringLiteral("SELECT %1 FROM [Comedor Concesionarios] WHERE CON_Clave = 1");
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("CON_Nombre"))), QStringLiteral("COCINA ECONÓMICA"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("CON_Usuario"))), QStringLiteral("41,40"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("CON_Impresora"))), QStringLiteral("CAJA1"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("CON_Activo"))).toInt(), 1);

    // a new one offers only the users nobody holds
    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("2")));
    EXPECT_EQ(w->nGrid1->Rows(), usuarios.size() - 2);
    EXPECT_EQ(w->nGrid2->Rows(), 0);
    for (long r = 1; r <= w->nGrid1->Rows(); ++r) EXPECT_LT(w->nGrid1->TextMatrix(r, 1).toLongLong(), 40);
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// The daily limits: every payroll with its stored limit at load (one of a payroll gone is not
// shown); a row opened by Enter takes its limit and Tab writes it and opens the next; a limit of 0
// takes the payroll's limit away; the last one typed is saved with its row still open, and the
// table then holds exactly the grid's limits.
TEST_P(ComedorTeclas, LimitesPorTeclas)
{
    sql(QStringLiteral("DELETE FROM [Catalogo Nominas]"));
    for (int n : {12, 3, 7})
        sql(QStringLiteral("INSERT INTO [Catalogo Nominas] (CVENOM, INONOM) VALUES (?, ?)"), {n, QStringLiteral("NÓMINA %1").arg(n)});
    sql(QStringLiteral("INSERT INTO [Comedor Limites] (LIM_Nomina, LIM_Limite) VALUES (7, 50)"));
    sql(QStringLiteral("INSERT INTO [Comedor Limites] (LIM_Nomina, LIM_Limite) VALUES (99, 10)"));
    auto* w = abre<COM_Limites>(QStringLiteral("Limites diarios por nómina"));
    ASSERT_TRUE(w);
    nGrid* g = w->nGrid1;
    EXPECT_EQ(QStringList({g->ColHeader(1), g->ColHeader(2), g->ColHeader(3)}).join(QLatin1Char('|')), QStringLiteral("Clave|Nombre|Limite"));
    ASSERT_EQ(g->Rows(), 3);
    QStringList cargados;
    for (long r = 1; r <= 3; ++r) cargados << g->TextMatrix(r, 1).toString() + QLatin1Char('=') + QString::number(g->TextMatrix(r, 3).toDouble());
    EXPECT_EQ(cargados.join(QLatin1Char(' ')), QStringLiteral("3=0 7=50 12=0"));

    ASSERT_TRUE(kvtest::abreRenglon(g, 1));
    EXPECT_TRUE(kvtest::enFoco(w->nEdit[COM_Limites::ColLimite])) << "the row opens on its limit";
    kvtest::tecleaAqui(QStringLiteral("75.25"));
    EXPECT_DOUBLE_EQ(g->TextMatrix(1, 3).toDouble(), 75.25);
    ASSERT_TRUE(g->isRowEdit());
    ASSERT_EQ(g->Row(), 2);
    EXPECT_TRUE(kvtest::enFoco(w->nEdit[COM_Limites::ColLimite]));
    kvtest::tecleaAqui(QStringLiteral("0"));
    ASSERT_TRUE(g->isRowEdit());
    ASSERT_EQ(g->Row(), 3);
    // the last limit typed, its row left open, and the window's save clicked
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("40"));
    nNavigation* n = w->nNavigation1;
    int guardar = 0;
    for (int i = 1; i <= n->buttonCount(); ++i)
        if (n->buttonCode(i) == NavSave) guardar = i;
    ASSERT_GT(guardar, 0) << "typing offers the save";
    QTest::mouseClick(n, Qt::LeftButton, {}, n->buttonRect(guardar).center());
    asienta();
    EXPECT_FALSE(g->isRowEdit());
    QStringList guardados;
    for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT LIM_Nomina, LIM_Limite FROM [Comedor Limites] ORDER BY LIM_Nomina")); rs.ok() && !rs.eof();
         rs.moveNext())
        guardados << rs.text(QStringLiteral("LIM_Nomina")) + QLatin1Char('=') + QString::number(rs.toDouble(QStringLiteral("LIM_Limite")));
    EXPECT_EQ(guardados.join(QLatin1Char(' ')), QStringLiteral("3=75.25 12=40"));
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// The second-meal list of the clerk's concessionaire: the last list shown at load with its used
// entry; rows added at the end by F3 and typed, each refusal named as the list's own; the used row
// kept by Delete; saved by the bar with the last row still open: the used entry stays, the new ones
// are pending.
TEST_P(ComedorTeclas, SegundaComidaPorTeclas)
{
    QList<qint64> emp;
    for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NTRAB FROM [Catalogo Empleados] WHERE NVIGENTE <> 0 ORDER BY NTRAB")); rs.ok() && !rs.eof();
         rs.moveNext())
        emp << rs.toLong(QStringLiteral("NTRAB"));
    ASSERT_GE(emp.size(), 4);
    sql(QStringLiteral("UPDATE [Catalogo Empleados] SET NVIGENTE = 0 WHERE NTRAB = ?"), {emp[3]});
    sql(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Activo) VALUES (2, 'COCINA', ?, 1)"),
        {QString::number(Usuario().USER_ID)});
    const QDate dia(2026, 12, 10);
    for (const QDate& f : {dia.addDays(-3), dia})
        sql(QStringLiteral("INSERT INTO [Comedor DobleTurno] (DTU_Concesionario, DTU_Fecha, DTU_Empleado, DTU_Aplicado) VALUES (2, ?, ?, 1)"),
            {f, emp[0]});
    auto* w = abre<COM_DobleTurno>(QStringLiteral("Segunda comida"));
    ASSERT_TRUE(w) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    nGrid* g = w->nGrid1;
    EXPECT_EQ(w->nText1->Text().toDate(), dia) << "the last list";
    ASSERT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(1, COM_DobleTurno::ColEmpleado).toLongLong(), emp[0]);

    // A used entry is not taken out of the list.
    ASSERT_TRUE(kvtest::vaARenglon(g, 1));
    boxes->queue(kv::vbYes);
    QTest::keyClick(kvtest::foco(), Qt::Key_Delete);
    asienta();
    EXPECT_EQ(boxes->prompts(), (QStringList{QStringLiteral("¿Seguro desea borrar el renglón?"),
                                             QStringLiteral("No se puede borrar porque ya le aplicaron el subsidio.")}));
    EXPECT_EQ(g->Rows(), 1);

    // A row at the end by F3; each employee the list cannot take is refused by its message and
    // the box keeps the focus.
    const struct {
        qint64 empleado;
        const char* mensaje;
    } rechazos[] = {{0, "Debe indicar el Empleado."},
                    {99999, "No exite el Empleado indicado, por favor verifique."},
                    {emp[3], "No se puede agregar a Empleados que están dados de Baja."},
                    {emp[0], "No puede introducir más de una vez a un mismo empleado."}};
    QTest::keyClick(kvtest::foco(), Qt::Key_F3);
    asienta();
    ASSERT_TRUE(g->isRowEdit());
    ASSERT_TRUE(kvtest::enFoco(w->nEdit[1]));
    for (const auto& r : rechazos) {
        boxes->clear();
        kvtest::tecleaAqui(QString::number(r.empleado));
        EXPECT_EQ(boxes->prompts(), QStringList{QString::fromUtf8(r.mensaje)}) << r.empleado;
        EXPECT_TRUE(kvtest::enFoco(w->nEdit[1])) << r.empleado;
    }
    boxes->clear();
    kvtest::tecleaAqui(QString::number(emp[1]));
    EXPECT_EQ(boxes->prompts(), QStringList());
    // Tab passes the name (not typed) and writes the row with it; the next one opens
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, COM_DobleTurno::ColEmpleado).toLongLong(), emp[1]);
    const QString nombre = g->TextMatrix(2, COM_DobleTurno::ColNombre).toString();
    EXPECT_FALSE(nombre.isEmpty() || nombre.contains(QLatin1Char('/'))) << nombre.toStdString();
    ASSERT_TRUE(g->isRowEdit());
    ASSERT_TRUE(kvtest::enFoco(w->nEdit[1]));
    // the third typed and left open; the bar's save clicked
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QString::number(emp[2]));
    boxes->clear();
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    asienta();
    EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("Datos guardados con éxito.")});
    QStringList lista;
    for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT DTU_Empleado, DTU_Aplicado FROM [Comedor DobleTurno] WHERE DTU_Concesionario = 2 "
                                                       "AND DTU_Fecha = ? ORDER BY DTU_Empleado"),
                                        {dia});
         rs.ok() && !rs.eof(); rs.moveNext())
        lista << rs.text(QStringLiteral("DTU_Empleado")) + QLatin1Char(':') + rs.text(QStringLiteral("DTU_Aplicado"));
    EXPECT_EQ(lista.join(QLatin1Char(' ')), QStringLiteral("%1:1 %2:0 %3:0").arg(emp[0]).arg(emp[1]).arg(emp[2]));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor DobleTurno]")).toInt(), 4) << "the earlier list untouched";
}

// The consumption report: title, dates of today, "Numérico" and "Todos" at load; the range and
// the employees typed; printed from its bar by its access key: each consumption of the range once,
// the one outside left out, and the totals of what was printed.
TEST_P(ComedorTeclas, ReporteDeConsumosPorTeclas)
{
    QList<qint64> emp;
    for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NTRAB FROM [Catalogo Empleados] ORDER BY NTRAB")); rs.ok() && !rs.eof(); rs.moveNext())
        emp << rs.toLong(QStringLiteral("NTRAB"));
    ASSERT_GE(emp.size(), 3);
    sql(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Activo) VALUES (1, 'COCINA', '', 1)"));
    sql(QStringLiteral("INSERT INTO [Comedor Platillos] (PLA_Concesionario, PLA_Codigo, PLA_Descripcion, PLA_PrecioNeto, PLA_Activo) "
                       "VALUES (1, 7, 'TACOS DORADOS', 35.5, 1)"));
    const struct {
        long folio;
        QDate fecha;
        qint64 empleado;
        double total, subsidio;
    } consumos[] = {{1, QDate(2026, 12, 3), emp[0], 35.5, 5},
                    {2, QDate(2026, 12, 4), emp[1], 71, 0},
                    {3, QDate(2026, 12, 20), emp[1], 977.25, 0},   // outside the range
                    {4, QDate(2026, 12, 4), emp[2], 812.75, 0}};   // another employee
    for (const auto& c : consumos)
        sql(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, COM_Consecutivo, "
                           "COM_Platillo, COM_Cantidad, COM_Precio, COM_Total, COM_SubsidioAplicado) VALUES (1, ?, ?, ?, ?, 1, 7, 1, ?, ?, ?)"),
            {qlonglong(c.folio), c.fecha, QDateTime(c.fecha, QTime(13, 30)), c.empleado, c.total, c.total, c.subsidio});
    auto* w = abre<COM_Reporte>(QStringLiteral("Reporte de Consumos Comedor"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stxt[COM_Reporte::Titulo]->Text().toString(), QStringLiteral("Reporte de Consumos en Comedor"));
    EXPECT_EQ(w->stxt[COM_Reporte::Desde]->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(w->stxt[COM_Reporte::Hasta]->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(w->stxt[COM_Reporte::Orden]->ListIndex(), 1);
    EXPECT_EQ(w->Combo1->ListIndex(), 1);
    EXPECT_EQ(w->Combo1->Caption(), QStringLiteral("Imprimir"));

    ASSERT_TRUE(kvtest::teclea(w->stxt[COM_Reporte::Desde], QStringLiteral("01122026")));
    ASSERT_TRUE(kvtest::teclea(w->stxt[COM_Reporte::Hasta], QStringLiteral("15122026")));
    ASSERT_TRUE(kvtest::teclea(w->stxt[COM_Reporte::Empleado], QStringLiteral("%1-%2").arg(emp[0]).arg(emp[1])));
    QString pdf;
    sPrinter::setPreviewHandler([&](sPrinter& p) { pdf = kvtest::guardarReporte(dir, QStringLiteral("consumos-teclas.pdf"), p); });
    imprimePorTeclas(w->nNavigation1);
    ASSERT_FALSE(pdf.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de Consumos en Comedor del día "))) << texto.left(300).toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("TACOS DORADOS")), 2) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("35.50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("71.00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("977.25")));
    EXPECT_FALSE(texto.contains(QStringLiteral("812.75")));
    EXPECT_TRUE(texto.contains(QStringLiteral("106.50"))) << "the total of the two printed";
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, ComedorTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace comedor_teclas
