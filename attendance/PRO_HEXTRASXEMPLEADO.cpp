#include "attendance/PRO_HEXTRASXEMPLEADO.h"

#include "attendance/PRO_CAPMASIVA.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

PRO_HEXTRASXEMPLEADO::PRO_HEXTRASXEMPLEADO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_HEXTRASXEMPLEADO"));
    setWindowTitle(QStringLiteral("Autorización de horas extras por empleado"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->setFixedSize(nBarra1->size()); // the bar sizes itself; a layout would squeeze it
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::Catalogos, "Núm. empleado :", 1500, 0, 0, 2800, 9});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    slblNombre = b.etiqueta(this, {"slblNombre", "", 0, 0, 4500});
    nlblSemana = b.etiqueta(this, {"nlblSemana", "", 0, 0, 3000});
    lblCtos = b.etiqueta(this, {"lblCtos", "", 0, 0, 2500});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 0, 0, 800});
    lblBloqueado = b.etiqueta(this, {"lblBloqueado", "Bloqueado", 0, 0, 1200});
    auto* nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 0, 0, 800});
    slblUsuario = b.etiqueta(this, {"slblUsuario", Usuario().NOMBRE, 0, 0, 2500});

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(8);
    const char* t[] = {"Fecha", "HExtras", "Aut.", "Horas", "Usuario", "Motivo", "MotClave", ""};
    const int w[] = {110, 65, 40, 55, 100, 170, 0, 0};
    for (int c = 1; c <= 8; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(t[c - 1]));
        nGrid1->setColWidth(c, w[c - 1]);
    }
    nGrid1->setColEditType(ColAut, ColCheckBox);
    nGrid1->setColVisible(ColMotClave, false);
    nGrid1->setColVisible(ColDia, false);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);

    nFrame2 = b.marco(this, {"nFrame2", "Detalle de horas extras :", 0, 0, 0, 0, frCaptionLine});
    nLabel2 = b.etiqueta(nFrame2, {"nLabel2", "", 0, 0, 6000});
    auto* dl = new QVBoxLayout(nFrame2);
    dl->setContentsMargins(6, 24, 6, 6);
    dl->addWidget(nLabel2);
    auto* Frame2 = b.marco(this, {"Frame2", "", 0, 0, 0, 0, frCaptionNone});
    auto* lt = b.etiqueta(Frame2, {"lblTotal", "Total hrs. aut.", 0, 0, 1400});
    lblHoras = b.etiqueta(Frame2, {"lblHoras", "", 0, 0, 1000});
    auto* tl = new QHBoxLayout(Frame2);
    tl->setContentsMargins(4, 2, 4, 2);
    tl->addWidget(lt);
    tl->addWidget(lblHoras);

    nAnteriorsiguiente[0] = b.boton(this, {"nAnteriorsiguiente_0", "< Anterior"});
    nAnteriorsiguiente[1] = b.boton(this, {"nAnteriorsiguiente_1", "Siguiente>"});
    nCheck3 = b.casilla(this, {"nCheck3", "Navegar sólo vigentes"});
    nCheck5 = b.casilla(this, {"nCheck5", "Mostrar horas en unidades de minutos"});
    mButton1 = b.boton(this, {"mButton1", "Catálogo empleados"});
    mButton5 = b.boton(this, {"mButton5", "Generar horas extras"});
    mButton2 = b.boton(this, {"mButton2", "Redondear"});
    nButton1 = b.boton(this, {"nButton1", "Todos"});
    nButton2 = b.boton(this, {"nButton2", "Redondear"});
    for (nButton* x : {nAnteriorsiguiente[0], nAnteriorsiguiente[1], mButton1, mButton5, mButton2, nButton1, nButton2})
        x->setMinimumSize(120, 26);

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(nBarra1);
    arriba->addStretch();
    arriba->addWidget(nLabel1);
    arriba->addWidget(slblUsuario);
    lay->addLayout(arriba);
    auto* emp = new QHBoxLayout;
    emp->addWidget(ntxtEmpCve);
    emp->addWidget(slblNombre, 1);
    emp->addWidget(lbVigente);
    emp->addWidget(lblBloqueado);
    lay->addLayout(emp);
    auto* per = new QHBoxLayout;
    per->addWidget(nAnteriorsiguiente[0]);
    per->addWidget(nlblSemana, 1);
    per->addWidget(nAnteriorsiguiente[1]);
    per->addWidget(lblCtos);
    lay->addLayout(per);
    auto* centro = new QHBoxLayout;
    centro->addWidget(nGrid1, 1);
    auto* lado = new QVBoxLayout;
    for (QWidget* x : {static_cast<QWidget*>(nButton1), static_cast<QWidget*>(nButton2), static_cast<QWidget*>(Frame2)}) lado->addWidget(x);
    lado->addStretch();
    centro->addLayout(lado);
    lay->addLayout(centro, 1);
    lay->addWidget(nFrame2);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(nCheck3);
    abajo->addWidget(nCheck5);
    abajo->addStretch();
    abajo->addWidget(mButton1);
    abajo->addWidget(mButton2);
    abajo->addWidget(mButton5);
    lay->addLayout(abajo);
    b.terminar();
    resize(860, 600);

    // Opening.
    m_redondeo = RedondeoHE::leer();
    nCheck3->setValue(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID)) == 1);
    nCheck5->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_UHRAS")).trimmed() == QLatin1String("1"));
    mButton5->setVisible(Usuario().Permiso(7));
    mButton1->setVisible(Usuario().Permiso(3));
    ntxtEmpCve->setFiltroUsuario(kv::FiltroEmpleados::Derechos::sesion().supervisor);

    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { Buscar(long(v.toLongLong())); });
    connect(nBarra1, &nBarra::Primero, this, [this] { navegar(-2); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { navegar(-1); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { navegar(1); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { navegar(2); });
    connect(nBarra1, &nBarra::Cancel, this, [this] { Buscar(m_he.empleado()); });
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& sql, int&, bool& cancel) {
        sql.clear();
        cancel = !Grabar();
    });
    connect(nAnteriorsiguiente[0], &nButton::Click, this, [this] {
        m_he.periodoAnterior();
        pintar();
    });
    connect(nAnteriorsiguiente[1], &nButton::Click, this, [this] {
        m_he.periodoSiguiente();
        pintar();
    });
    connect(nCheck3, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck3->Value() ? QStringLiteral("1") : QStringLiteral("0"), Usuario().USER_ID);
    });
    connect(nCheck5, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_UHRAS"), nCheck5->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& row) {
        m_he.alternar(int(row) - 1);
        pintar();
    });
    connect(nButton1, &nButton::Click, this, [this] {
        m_he.todos();
        pintar();
    });
    connect(nButton2, &nButton::Click, this, [this] {
        m_he.redondear(m_redondeo, Insta::swEmpresa, Insta::CIANOM);
        pintar();
    });
    connect(mButton2, &nButton::Click, this, [this] {
        m_he.redondearTodos(m_redondeo);
        pintar();
    });
    connect(mButton1, &nButton::Click, this, [] { mEngine::OpenProgram(QStringLiteral("VA_EMPLEADOS")); });
    connect(mButton5, &nButton::Click, this, [this] {
        PRO_CAPMASIVA masiva(this);
        if (masiva.Doit()) Refill();
    });

    const long inicial = long(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CHKHEX"))));
    if (inicial > 0) Buscar(inicial);
    else navegar(-2);
}

PRO_HEXTRASXEMPLEADO::~PRO_HEXTRASXEMPLEADO()
{
    if (m_he.empleado() > 0) RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CHKHEX"), QString::number(m_he.empleado()));
}

void PRO_HEXTRASXEMPLEADO::navegar(int sentido)
{
    kv::FiltroEmpleados filtro;
    if (nCheck3->Value()) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    QString cond = filtro.condicion();
    QVariantList vals = filtro.valores();
    const long actual = m_he.empleado();
    QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE ") + (cond.isEmpty() ? QStringLiteral("1 = 1") : cond);
    if (sentido == -1 || sentido == 1) {
        sql += sentido > 0 ? QStringLiteral(" AND NTRAB > ?") : QStringLiteral(" AND NTRAB < ?");
        vals << qlonglong(actual);
    }
    sql += sentido > 0 ? QStringLiteral(" ORDER BY NTRAB DESC") : QStringLiteral(" ORDER BY NTRAB ASC");
    if (sentido == 1 || sentido == -2) sql.replace(QStringLiteral(" DESC"), QStringLiteral(" ASC"));
    else if (sentido == -1) sql.replace(QStringLiteral(" ASC"), QStringLiteral(" DESC"));
    sql += QStringLiteral(" LIMIT 1");
    const QVariant v = kv::sql::escalar(sql, vals, {QStringLiteral("PRO_HEXTRASXEMPLEADO"), QStringLiteral("nBarra1_Leer")});
    if (v.isValid() && !v.isNull()) Buscar(long(v.toLongLong()));
}

void PRO_HEXTRASXEMPLEADO::Buscar(long empleado)
{
    m_he.cargar(empleado);
    pintar();
}

void PRO_HEXTRASXEMPLEADO::Refill()
{
    Buscar(m_he.empleado());
}

void PRO_HEXTRASXEMPLEADO::pintar()
{
    const long e = m_he.empleado();
    ntxtEmpCve->setText(e > 0 ? QVariant(qlonglong(e)) : QVariant(QString()));
    slblNombre->setCaption(e > 0 ? RutinasAsistencia::EmpleadoNombre(e) : QString());
    lbVigente->setVisible(e > 0 && !m_he.vigente());
    lblBloqueado->setVisible(m_he.bloqueado());
    nlblSemana->setCaption(m_he.periodoNombre());
    nGrid1->setVisible(e > 0 && m_he.visible());
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    const QList<HorasExtrasEmpleado::Dia>& dias = m_he.dias();
    nGrid1->setRows(long(dias.size()));
    long r = 0;
    for (const HorasExtrasEmpleado::Dia& d : dias) {
        ++r;
        const QString dia = RutinasAsistencia::dia2Str(RutinasAsistencia::DiaSemana(d.fecha)).left(2).leftJustified(3);
        nGrid1->setTextMatrix(r, ColFecha, dia + d.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        nGrid1->setTextMatrix(r, ColHExtras, d.conGeneradas ? QVariant(d.generadas) : QVariant(QString()));
        nGrid1->setTextMatrix(r, ColAut, d.autorizado);
        nGrid1->setTextMatrix(r, ColHoras, d.horas);
        nGrid1->setTextMatrix(r, ColUsuario, d.usuario);
        nGrid1->setTextMatrix(r, ColMotivo, d.motivoTexto);
        nGrid1->setTextMatrix(r, ColMotClave, d.motivo);
        nGrid1->setTextMatrix(r, ColDia, d.fecha);
        nGrid1->setCellModificado(r, ColHoras, d.marcado);
    }
    nGrid1->setReDraw(true);
    lblHoras->setCaption(RutinasAsistencia::FMTNUM(m_he.total(), 2, true, 0));
}

bool PRO_HEXTRASXEMPLEADO::Grabar()
{
    const bool ok = m_he.Grabar();
    pintar();
    return ok;
}
