/*
 * Shows the overtime of one employee for a pay period, date by date, and lets the user authorise,
 * change, round or withdraw it. The model m_he holds the employee, the period and the days; the
 * handlers connected in the constructor change the model, and pintar() then redraws the window
 * from it, so the grid is never the source of the data. Number box, bar and reloads all pass
 * through Buscar(), which loads the model and paints. A row is edited in boxes laid over it, and
 * the focus leaving them decides whether terminarRenglon() passes the values to the model.
 * Grabar() leaves the saving to the model.
 */
#include "attendance/PRO_HEXTRASXEMPLEADO.h"

#include "attendance/EditorChecadas.h"
#include "attendance/FotoEmpleado.h"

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

#include "engine/RutinasAsistenciaMotor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds the controls, places them with layouts, restores the saved settings, connects the
// handlers and finally loads an employee. The load has to come last because pintar() touches
// nearly every control and needs m_rutaFotos. Most controls are created with position 0, since the
// layouts further down place them.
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
    Label2 = b.etiqueta(this, {"Label2", "", 0, 0, 3900});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Ingresó en:", 1000, 0, 0, 2200});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Baja en:", 800, 0, 0, 2000});
    for (nText* f : {ntxtFA, ntxtFB}) f->setEnabledProperty(false);
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 0, 0, 800});
    lblBloqueado = b.etiqueta(this, {"lblBloqueado", "Bloqueado", 0, 0, 1200});
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setFixedSize(ui::px(1300), ui::px(1500));
    sFoto->setScaledContents(true);
    auto* nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 0, 0, 800});
    slblUsuario = b.etiqueta(this, {"slblUsuario", Usuario().NOMBRE, 0, 0, 2500});

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(8);
    const char* t[] = {"Fecha", "HExtras", "Aut.", "Horas", "Usuario", "Motivo", "MotClave", ""};
    const int w[] = {110, 65, 40, 55, 100, 170, 0, 0};
    // Columns count from 1 and the two arrays from 0, hence c - 1: column 4 takes "Horas" and a
    // width of 55.
    for (int c = 1; c <= 8; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(t[c - 1]));
        nGrid1->setColWidth(c, w[c - 1]);
    }
    nGrid1->setColEditType(ColAut, ColCheckBox);
    // The two hidden columns carry raw values for the row edit: the key of the reason and the date
    // as a date, where the visible columns hold only text.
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
    nLabel8 = b.etiqueta(this, {"nLabel8", "Configurar redondeo..", 0, 0, 2000});
    nLabel8->setCursor(Qt::PointingHandCursor);
    for (nButton* x : {nAnteriorsiguiente[0], nAnteriorsiguiente[1], mButton1, mButton5, mButton2, nButton1, nButton2})
        x->setMinimumSize(120, 26);

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(nBarra1);
    arriba->addStretch();
    arriba->addWidget(nLabel1);
    arriba->addWidget(slblUsuario);
    lay->addLayout(arriba);
    // The photo beside the employee and period lines.
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(sFoto);
    auto* datos = new QVBoxLayout;
    auto* emp = new QHBoxLayout;
    emp->addWidget(ntxtEmpCve);
    emp->addWidget(slblNombre, 1);
    emp->addWidget(lbVigente);
    emp->addWidget(lblBloqueado);
    datos->addLayout(emp);
    auto* per = new QHBoxLayout;
    per->addWidget(nAnteriorsiguiente[0]);
    per->addWidget(nlblSemana, 1);
    per->addWidget(nAnteriorsiguiente[1]);
    per->addWidget(lblCtos);
    datos->addLayout(per);
    auto* fichas = new QHBoxLayout;
    fichas->addWidget(Label2, 1);
    fichas->addWidget(ntxtFA);
    fichas->addWidget(ntxtFB);
    datos->addLayout(fichas);
    datos->addStretch();
    cabeza->addLayout(datos, 1);
    lay->addLayout(cabeza);
    auto* centro = new QHBoxLayout;
    centro->addWidget(nGrid1, 1);
    auto* lado = new QVBoxLayout;
    // The casts give the braced list a single element type; buttons and a frame together would not
    // let the compiler deduce one.
    for (QWidget* x : {static_cast<QWidget*>(nButton1), static_cast<QWidget*>(nButton2), static_cast<QWidget*>(Frame2)}) lado->addWidget(x);
    lado->addStretch();
    centro->addLayout(lado);
    lay->addLayout(centro, 1);
    lay->addWidget(nFrame2);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(nCheck3);
    abajo->addWidget(nCheck5);
    abajo->addWidget(nLabel8);
    abajo->addStretch();
    abajo->addWidget(mButton1);
    abajo->addWidget(mButton2);
    abajo->addWidget(mButton5);
    lay->addLayout(abajo);
    // The order matters: construirRedondeo() shows the options read here, and construirEdicion()
    // takes the widths of its boxes from the grid columns set above.
    m_redondeo = RedondeoHE::leer();
    construirEdicion();
    construirRedondeo(b);
    b.terminar();
    resize(860, 600);

    // Opening.
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    // The saved settings go into the boxes before their Click handlers are connected, so restoring
    // them cannot write them back. SOLOV is kept per user, while HEXT_UHRAS is read and written
    // without a user.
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
    // Cancelling loads the current employee again through the same path as a search.
    connect(nBarra1, &nBarra::Cancel, this, [this] { Buscar(m_he.empleado()); });
    // The bar's own delete is always refused; an authorisation is withdrawn through the grid's
    // Delete or by entering 0 hours.
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Imprimir, this, [this] {
        // The authorised-overtime report over this window's period and employee.
        mEngine::OpenProgram(QStringLiteral("REP_HEXTAUT"),
                             {{QStringLiteral("stxt(6)"), m_he.inicio()}, {QStringLiteral("stxt(7)"), m_he.fin()},
                              {QStringLiteral("stxt(1)"), ntxtEmpCve->Text().toString().trimmed()}},
                             QStringLiteral("Verificador de horas extras"));
    });
    // The SQL text is emptied because the model does the saving; a failed save is reported to the
    // bar as a cancel.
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
    // Every change of the grid sets the bar's mark, which turns its "Otro" into "Grabar".
    connect(nGrid1, &nGrid::DblClick, this, [this](long& row) {
        // Grid rows count from 1 and dias() from 0. The bar is marked only if the day is marked in
        // the model after the toggle, so a double click that leaves it unmarked does not set the
        // bar's mark.
        const int i = int(row) - 1;
        m_he.alternar(i);
        if (i >= 0 && i < m_he.dias().size() && m_he.dias()[i].marcado) nBarra1->setModificado(true);
        pintar();
    });
    connect(nGrid1, &nGrid::Delete, this, [this](long& row, bool& cancel) {
        // The row itself stays: only its authorisation goes.
        cancel = true;
        if (m_he.borrar(int(row) - 1)) nBarra1->setModificado(false);
        pintar();
        // pintar() clears and refills the grid, so the current row and the focus are put back
        // afterwards.
        nGrid1->setRow(row);
        nGrid1->setFocus(Qt::OtherFocusReason);
    });
    connect(nButton1, &nButton::Click, this, [this] {
        nBarra1->setModificado(m_he.todos());
        pintar();
    });
    connect(nButton2, &nButton::Click, this, [this] {
        nBarra1->setModificado(m_he.redondear(opcionesRedondeo(), Insta::swEmpresa, Insta::CIANOM));
        pintar();
    });
    connect(mButton2, &nButton::Click, this, [this] {
        if (m_he.redondearTodos(opcionesRedondeo())) nBarra1->setModificado(true);
        pintar();
    });
    connect(nGrid1, &nGrid::Click, this, [this](long&) { mostrarDatos(); });
    connect(mButton1, &nButton::Click, this, [] { mEngine::OpenProgram(QStringLiteral("VA_EMPLEADOS")); });
    connect(mButton5, &nButton::Click, this, [this] {
        PRO_CAPMASIVA masiva(this);
        // The reload is needed only when the mass capture returns true; otherwise the window keeps
        // what it shows.
        if (masiva.Doit()) Refill();
    });

    // Opens on the employee stored by the destructor of an earlier window, or on the first one in
    // the catalogue when no positive number is stored.
    const long inicial = long(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CHKHEX"))));
    if (inicial > 0) Buscar(inicial);
    else navegar(-2);
}

PRO_HEXTRASXEMPLEADO::~PRO_HEXTRASXEMPLEADO()
{
    // The number is stored only when an employee is loaded, so closing an empty window keeps the
    // earlier one.
    if (m_he.empleado() > 0) RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CHKHEX"), QString::number(m_he.empleado()));
}

// Finds the employee to move to by number with a query for a single row, then loads it. With
// employees 3, 7 and 9 and 7 loaded, 1 asks for numbers above 7 in ascending order and gets 9, -1
// asks for those below 7 in descending order and gets 3, while -2 gives 3 and 2 gives 9. If the
// query gives no value, as past either end, the current employee stays.
void PRO_HEXTRASXEMPLEADO::navegar(int sentido)
{
    kv::FiltroEmpleados filtro;
    // The box limits navigation alone; a number typed in the employee box goes straight to
    // Buscar().
    if (nCheck3->Value()) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    QString cond = filtro.condicion();
    QVariantList vals = filtro.valores();
    const long actual = m_he.empleado();
    // An empty filter becomes 1 = 1 so that the AND added below always has a condition before it.
    QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE ") + (cond.isEmpty() ? QStringLiteral("1 = 1") : cond);
    if (sentido == -1 || sentido == 1) {
        sql += sentido > 0 ? QStringLiteral(" AND NTRAB > ?") : QStringLiteral(" AND NTRAB < ?");
        vals << qlonglong(actual);
    }
    // This order is right for -2 and 2. A single step needs the nearest number instead of the
    // farthest, so the next two lines turn it round for 1 and confirm or reverse it for the
    // others.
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

// Redraws the whole window from m_he and has to run after each change of the model. It also copes
// with no employee loaded, when the number is not above 0: the texts go blank and the grid is
// hidden.
void PRO_HEXTRASXEMPLEADO::pintar()
{
    const long e = m_he.empleado();
    ntxtEmpCve->setText(e > 0 ? QVariant(qlonglong(e)) : QVariant(QString()));
    slblNombre->setCaption(e > 0 ? RutinasAsistencia::EmpleadoNombre(e) : QString());
    kv::attendance::presentaFoto(sFoto, e, m_rutaFotos);
    // The label reads "BAJA", so it appears only for a loaded employee who is no longer current.
    lbVigente->setVisible(e > 0 && !m_he.vigente());
    lblBloqueado->setVisible(m_he.bloqueado());
    nlblSemana->setCaption(m_he.periodoNombre());
    lblCtos->setCaption(e > 0 ? QStringLiteral("CCtos. %1 Dep. %2").arg(m_he.ccto()).arg(m_he.depto()) : QString());
    Label2->setCaption(e > 0 ? QStringLiteral("Puesto: ") + QString::number(m_he.puesto()) + QLatin1Char(' ') + m_he.puestoNombre() : QString());
    ntxtFA->setText(m_he.alta().isValid() ? QVariant(m_he.alta()) : QVariant());
    ntxtFB->setText(m_he.baja().isValid() ? QVariant(m_he.baja()) : QVariant());
    nGrid1->setVisible(e > 0 && m_he.visible());
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    const QList<HorasExtrasEmpleado::Dia>& dias = m_he.dias();
    nGrid1->setRows(long(dias.size()));
    long r = 0;
    for (const HorasExtrasEmpleado::Dia& d : dias) {
        ++r;
        // The day name is padded to three characters, so a two-letter name is followed by one
        // space before the date.
        const QString dia = EditorChecadas::diaCorto(d.fecha).leftJustified(3); // as the punch editor writes it
        nGrid1->setTextMatrix(r, ColFecha, dia + d.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        // A day with no generated hours on record shows blank, which keeps it apart from a day
        // whose generated hours are 0.
        nGrid1->setTextMatrix(r, ColHExtras, d.conGeneradas ? QVariant(RutinasAsistencia::FNredo2(d.generadas)) : QVariant(QString()));
        nGrid1->setTextMatrix(r, ColAut, d.autorizado);
        nGrid1->setTextMatrix(r, ColHoras, d.horas);
        nGrid1->setTextMatrix(r, ColUsuario, d.usuario);
        nGrid1->setTextMatrix(r, ColMotivo, d.motivoTexto);
        nGrid1->setTextMatrix(r, ColMotClave, d.motivo);
        nGrid1->setTextMatrix(r, ColDia, d.fecha);
        // Clear() rebuilt the rows, so the changed mark of the hours cell is set again from the
        // model.
        nGrid1->setCellModificado(r, ColHoras, d.marcado);
    }
    nGrid1->setReDraw(true);
    // Whether rows can be edited depends on what is loaded, so it is set anew at every painting.
    nGrid1->setAllowEdit(m_he.editable());
    lblHoras->setCaption(RutinasAsistencia::FMTNUM(m_he.total(), 2, true)); // "0.00" for none
    mostrarDatos();
}

void PRO_HEXTRASXEMPLEADO::mostrarDatos()
{
    const long r = nGrid1->Row();
    // The row may be 0 or lie beyond the list, as in an empty grid; the detail line is then
    // blanked instead of reading outside the list.
    const int i = int(r) - 1;
    const QList<HorasExtrasEmpleado::Dia>& dias = m_he.dias();
    nLabel2->setCaption(i >= 0 && i < dias.size() ? m_he.detalle(dias[i].fecha) : QString());
}

RedondeoHE::Opciones PRO_HEXTRASXEMPLEADO::opcionesRedondeo() const
{
    return redondeo.actuales(m_redondeo);
}

// Builds the frame that lies over a row during an edit, with one box for each column to be shown
// and an empty box one pixel wide at either end. The end boxes exist only to receive the focus,
// which is how leaving the row is noticed.
void PRO_HEXTRASXEMPLEADO::construirEdicion()
{
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    // Created in tab order: leaving through the first empty box cancels, through the last ends.
    const auto caja = [this](const QString& nombre) {
        auto* t = new nText(nFrame1);
        t->setObjectName(nombre);
        t->setBorderStyle(nText::BorderNone);
        return t;
    };
    ntext1[0] = caja(QStringLiteral("ntext1_0"));
    nTxtDia = caja(QStringLiteral("nTxtDia"));
    nTxtDia->setEdit(nText::fecha);
    for (int i = 1; i < 5; ++i) ntext1[i] = caja(QStringLiteral("ntext1_%1").arg(i));
    ntext1[1]->setEdit(nText::numeros);
    ntext1[1]->setMaxLength(3.2);
    ntext1[2]->setEdit(nText::numeros);
    ntext1[2]->setMaxLength(3.2);
    ntext1[2]->setEditPermiteCero(true); // 0 hours withdraw the date
    ntext1[3]->setEditPermiteCero(true); // no reason
    ntext1[3]->setEdit(nText::Catalogos);
    ntext1[3]->setCatalogo(QStringLiteral("MOTIVOHEXTRA"));
    ntext1[3]->setCatRestriccion(QStringLiteral("HEACTIVO=1"));
    int x = 1;
    // Places a box over its column and moves x on by the column's width; a null box just skips the
    // column. With the widths set in the constructor, the date box starts at 1, the hours box at 1
    // + 110 + 65 + 40 = 216 and the reason box at 216 + 55 + 100 = 371. Columns must therefore be
    // given in grid order.
    const auto pon = [&](QWidget* w, int col) {
        const int a = int(nGrid1->ColWidth(col));
        if (w) w->setGeometry(x, 0, std::max(a, 1), 18);
        x += a;
    };
    pon(nTxtDia, ColFecha);
    pon(ntext1[1], ColHExtras);
    pon(nullptr, ColAut);
    pon(ntext1[2], ColHoras);
    pon(nullptr, ColUsuario);
    pon(ntext1[3], ColMotivo);
    ntext1[0]->setGeometry(0, 0, 1, 18);
    ntext1[4]->setGeometry(x, 0, 1, 18);
    nFrame1->setGeometry(0, 0, x + 2, 18);
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);

    // m_fila remembers the row for the later checks and for terminarRenglon(). Date and reason
    // come from the hidden columns, because the boxes need the date value and the key, not the
    // displayed text. The generated hours are shown but cannot be changed.
    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        nTxtDia->setText(nGrid1->TextMatrix(row, ColDia));
        ntext1[1]->setText(nGrid1->TextMatrix(row, ColHExtras));
        ntext1[2]->setText(nGrid1->TextMatrix(row, ColHoras));
        ntext1[3]->setText(nGrid1->TextMatrix(row, ColMotClave));
        ntext1[1]->setEnabledProperty(false);
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool& cancel) {
        // A row past the last day has no day in the model behind it, so its edit is refused.
        if (row > m_he.dias().size()) {
            cancel = true;
            return;
        }
        // The focus moves to the hours before the date box is disabled, so that box does not hold
        // the focus when it is switched off.
        ntext1[2]->setFocus(Qt::OtherFocusReason);
        nTxtDia->setEnabledProperty(false);
    });
    connect(ntext1[2], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const int i = int(m_fila) - 1;
        // Users with right 7 may authorise more than was generated. For the others, with 2.5 hours
        // generated, 2.5 is accepted while 3 brings the message and keeps the box from validating.
        if (i < 0 || i >= m_he.dias().size() || Usuario().Permiso(7)) return;
        if (v.toDouble() > m_he.dias()[i].generadas) {
            kv::MsgBox(HorasExtrasEmpleado::kMsgMasHoras, kv::vbExclamation);
            cancel = true;
        }
    });
    // The signal comes from the whole application, so every focus change arrives here and must be
    // filtered. Passing this as context ends the connection when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* now) {
        // There is no new widget when the application loses the focus; returning here leaves a row
        // edit open while the user is in another program.
        if (!now) return;
        // The grid getting the focus from outside refreshes the detail line.
        if (!nGrid1->isRowEdit() && (now == nGrid1 || nGrid1->isAncestorOf(now)) && !(antes && (antes == nGrid1 || nGrid1->isAncestorOf(antes))))
            mostrarDatos();
        if (!nGrid1->isRowEdit()) return;
        // The focus may land on a child inside the box, so descendants count as the box itself.
        if (now == ntext1[4] || ntext1[4]->isAncestorOf(now)) {
            terminarRenglon();
        } else if (now == ntext1[0] || ntext1[0]->isAncestorOf(now)) {
            nGrid1->CancelEdit();
            nGrid1->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Ends the row edit and passes hours and reason to the model. The grid's edit is closed first,
// whatever happens next. Unchanged values, or a refusal by capturar(), return before the bar is
// marked, so merely passing through a row leaves nothing to save. An empty box reads as 0.
void PRO_HEXTRASXEMPLEADO::terminarRenglon()
{
    const int i = int(m_fila) - 1;
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(true);
    if (i < 0 || i >= m_he.dias().size()) return;
    const HorasExtrasEmpleado::Dia antes = m_he.dias()[i];
    const double horas = ntext1[2]->Text().toDouble();
    const int motivo = ntext1[3]->Text().toInt();
    if (antes.horas == horas && antes.motivo == motivo) return;
    if (!m_he.capturar(i, horas, motivo)) return;
    nBarra1->setModificado(true);
    pintar();
    // The repaint rebuilt the rows, so the edited one is made current again.
    nGrid1->setRow(m_fila);
}

void PRO_HEXTRASXEMPLEADO::construirRedondeo(ui::Constructor& b)
{
    redondeo.armar(b, this, 400);
    nCheck4 = b.casilla(redondeo.marco, {"nCheck4", "Aplicar el redondeo cuando se autoriza el tiempo extra", 150,
                                                 PanelRedondeo::kFilaPropia, 5600});

    // The mode is the one read now; the thresholds are read from the boxes at every rounding.
    redondeo.muestra(m_redondeo);
    nCheck4->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDSEL")).trimmed() == QLatin1String("1"));
    // Only users with right 1 see the link, and the link is what opens the panel here.
    nLabel8->setVisible(Usuario().Permiso(1));

    connect(nLabel8, &nLabel::Click, this, [this] {
        redondeo.marco->setVisible(!redondeo.marco->isVisible());
        // The panel lies over other controls of the window, so it is brought to the front when
        // shown.
        if (redondeo.marco->isVisible()) redondeo.marco->raise();
    });
    // nCheck4 has no Click handler of its own: its setting is stored from this callback, which is
    // handed to the panel.
    redondeo.conecta(this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDSEL"), nCheck4->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

bool PRO_HEXTRASXEMPLEADO::Grabar()
{
    const bool ok = m_he.Grabar();
    // The mark goes only after a successful save; on failure it stays, and the window is repainted
    // either way.
    if (ok) nBarra1->setModificado(false);
    pintar();
    return ok;
}
