/*
 * Shows, edits and saves one employee, in a full window or in a schedule-change variant that has
 * the attendance tabs in place of the main ones. construir makes the widgets; cargar fills the
 * lists and starts the record bar. When the bar reads a row, nBarra1_Leer has Empleado turn it
 * into *m_leido, fills the unbound controls and clears the modified flags. Saving goes the other
 * way: nBarra1_Grabar starts an EmpleadoEdicion from *m_leido, adds values and flags, and hands it
 * to Empleado::Grabar. The rest weeks live in m_semanas and are saved through a callback given to
 * that call.
 */
#include "personnel/VA_EMPLEADOS.h"

#include "core/DiasSemana.h"
#include "personnel/Empleado.h"
#include "personnel/HuellaDigital.h"
#include "personnel/NOM_EMPLAGRUPAR.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"
#include "personnel/REP_EMPLEADOS.h"
#include "personnel/frmCamara.h"

#include "controls/nBarra.h"
#include "controls/nBarraSimbolo.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCacheAgrupadores.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tUsuarios.h"
#include "core/tbEmpleadosAD.h"
#include "core/ui/Constructor.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "engine/cHorario.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using VaEmp = VA_EMPLEADOS;


// The missing-punches options: shown text and stored code.
const QList<QPair<QString, QString>> kOpcDiasEmp{
    {QStringLiteral("Respetar la configuración global ( menú Variables >> Parámetros del sistema, prenómina).   "), QString()},
    {QStringLiteral("Pagar el día completo."), QStringLiteral("P")},
    {QStringLiteral("Pagar el día completo sólo si registró su entrada."), QStringLiteral("S")},
    {QStringLiteral("Pagar el día proporcional (debe de haber al menos una entrada y una salida)        "), QStringLiteral("E")},
    {QStringLiteral("No pagar el día y enviar una falta."), QStringLiteral("N")},
};

// The position of a text is the value its item gets in construirDatosAdicionales, from 0 for
// "Casado" to 8 for "Separado". New entries belong at the end, because inserting one would shift
// the meaning of those after it.
const QStringList kEmpEstadoCivil{QStringLiteral("Casado"),        QStringLiteral("Soltero"),     QStringLiteral("Divorciado"),
                               QStringLiteral("Viudo"),         QStringLiteral("Madre Soltera"), QStringLiteral("Unión Libre"),
                               QStringLiteral("Otros"),         QStringLiteral("Casado/Bienes separados"),
                               QStringLiteral("Separado")};

// One row of a layout table: the index under which the box is kept in m_text1, how to build it,
// and the catalogue it looks up, or nullptr. The cost centre box has no column in its row, so
// reading and saving handle its text separately.
struct EmpCampo {
    int indice;
    ui::Texto d;
    const char* catalogo;
};

// "Generales": three columns of boxes.
const QList<EmpCampo> kEmpGenerales{
    {VaEmp::txtAlta, {"nText1_2", nText::fecha, "Alta", 1300, 120, 60, 3000, 0, "NFECA"}, nullptr},
    {VaEmp::txtVencimiento, {"nText1_4", nText::fecha, "Venc. contrato", 1300, 3900, 60, 3000, 0, "NFECV"}, nullptr},
    {VaEmp::txtAntiguedad, {"nText1_3", nText::fecha, "Antigüedad", 1300, 7680, 60, 3000, 0, "NFECANT"}, nullptr},
    {VaEmp::txtIMSS, {"nText1_7", nText::nss, "IMSS", 1300, 120, 380, 3000, 0, "NAFIL"}, nullptr},
    {VaEmp::txtUMF, {"nText1_8", nText::numeros, "UMF", 1300, 3900, 380, 2000, 3, "NUMF"}, nullptr},
    {VaEmp::txtRFC, {"nText1_5", nText::RFC, "RFC", 1300, 7680, 380, 3000, 0, "NRFC"}, nullptr},
    {VaEmp::txtCURP, {"nText1_6", nText::CURP, "CURP", 1300, 120, 700, 3700, 0, "NCURP"}, nullptr},
    {VaEmp::txtPuesto, {"nText1_15", nText::Catalogos, "Puesto", 1300, 3900, 700, 2500, 0, "NPUESTO_NO"}, "PUESTOS"},
    {VaEmp::txtPuestoDesc, {"nText1_16", nText::Alfabetico, "", 0, 6500, 700, 4180, 20, "NPUESTO_DESC"}, nullptr},
    {VaEmp::txtNomina, {"nText1_9", nText::Catalogos, "Nómina", 1300, 120, 1020, 2600, 0, "NNOMI"}, "NOMINAS"},
    {VaEmp::txtCCtos, {"nText1_10", nText::Cuenta, "CCtos", 1300, 3900, 1020, 2600, 8}, "CCDP"},
    {VaEmp::txtClase, {"nText1_12", nText::Catalogos, "C.l.", 1300, 7680, 1020, 2000, 1, "NCL"}, "CLASES"},
    {VaEmp::txtSM, {"nText1_13", nText::numeros, "S.m.", 1300, 120, 1340, 1800, 1, "NSM"}, nullptr},
    {VaEmp::txtTurnoNomina, {"nText1_14", nText::numeros, "Turno", 1300, 3900, 1340, 1800, 1, "NTURNONOMI"}, nullptr},
    {VaEmp::txtProps, {"nText1_40", nText::numeros, "Prop.", 1300, 7680, 1340, 2200, 0, "NPROPS"}, nullptr},
    {VaEmp::txtContratista, {"nText1_11", nText::Catalogos, "Contratista", 1300, 120, 1660, 2600, 4, "NCONTRATISTA"}, "CONTRATISTAS"},
    {VaEmp::txtSexo, {"nText1_41", nText::ComboList, "Sexo", 1300, 3900, 1660, 3000, 0, "NSEXO"}, nullptr},
    {VaEmp::txtNacimiento, {"nText1_42", nText::fecha, "Fecha nac.", 1300, 7680, 1660, 3000, 0, "NFNACIMIENTO"}, nullptr},
    {VaEmp::txtEntNac, {"nText1_43", nText::ComboList, "Ent. nac", 1300, 120, 1980, 3000, 0, "NENTNAC"}, nullptr},
    {VaEmp::txtPermiso, {"nText1_24", nText::Catalogos, "Permiso", 1300, 3900, 1980, 2600, 0, "NPERCVE"}, "CATPERMISOS"},
    {VaEmp::txtTerminal, {"nText1_27", nText::Catalogos, "Terminal", 1300, 7680, 1980, 2600, 0, "NTERMINAL"}, "TERMINALES"},
    {VaEmp::txtIngreso, {"nText1_37", nText::fecha, "Ingresó en:", 1300, 3900, 2300, 3000, 0, "NEMPFECA"}, nullptr},
    {VaEmp::txtBaja, {"nText1_38", nText::fecha, "Baja en:", 1300, 7680, 2300, 3000, 0, "NEMPFECB"}, nullptr},
};

// "Asistencia": each catalogue box with its name label beside it.
const QList<EmpCampo> kEmpAsistencia{
    {VaEmp::txtTurno, {"nText1_26", nText::Catalogos, "Turno de asist.", 2600, 120, 60, 3400, 0, "NTURNO"}, "TURNOS"},
    {VaEmp::txtCredencial, {"nText1_20", nText::numeros, "Número de credencial", 2600, 120, 1060, 3700, 8, "NNTAR"}, nullptr},
    {VaEmp::txtTrabNom, {"nText1_19", nText::numeros, "No. de empleado en nómina", 2600, 120, 1380, 3700, 7, "NTrabNOM"}, nullptr},
    {VaEmp::txtEmpresa, {"nText1_17", nText::Catalogos, "Empresa", 2600, 120, 1700, 3400, 4, "NEMP"}, "EMPRESAS"},
    {VaEmp::txtRol, {"nText1_18", nText::Catalogos, "Rol de descanso", 2600, 120, 2020, 3400, 0, "NROLCVE"}, "CATROLES"},
    {VaEmp::txtSup1, {"nText1_21", nText::Catalogos, "Sup. 1", 2600, 120, 2340, 3400, 0, "NSUP1"}, "USUARIOS DERECHOS"},
    {VaEmp::txtSup2, {"nText1_22", nText::Catalogos, "Sup. 2", 2600, 120, 2660, 3400, 0, "NSUP2"}, "USUARIOS DERECHOS"},
    {VaEmp::txtSup3, {"nText1_23", nText::Catalogos, "Sup. 3", 2600, 120, 2980, 3400, 0, "NSUP3"}, "USUARIOS DERECHOS"},
};

// The boxes of "Datos adicionales": nAdic(index), all shown only.
const QList<QPair<int, ui::Texto>> kEmpDatosAdic{
    {0, {"nAdic_0", nText::Alfabetico, "Camisa", 900, 240, 300, 2200, 10}},
    {1, {"nAdic_1", nText::Alfabetico, "Pantalón", 900, 2600, 300, 2200, 10}},
    {2, {"nAdic_2", nText::Alfabetico, "Zapatos", 900, 4960, 300, 2200, 10}},
    {3, {"nAdic_3", nText::ComboList, "Estado civil", 1300, 120, 900, 4200}},
    {4, {"nAdic_4", nText::Alfabetico, "Teléfono", 1300, 4500, 900, 3400, 30}},
    {20, {"nAdic_20", nText::Alfabetico, "Password RH", 1300, 120, 5000, 3200, 10}},
    {21, {"nAdic_21", nText::Alfabetico, "Email", 900, 3500, 5000, 5600, 60, "NEMAIL"}},
};

QString empTexto(nText* t)
{
    // Accepts a null box, as empNumero does, so callers can pass the result of a map lookup
    // without testing it.
    return t ? t->Text().toString() : QString();
}

long empNumero(nText* t)
{
    // Goes through the shown text, so the number is the one on screen, whether the bar loaded it
    // or the user typed it. A missing box counts as 0.
    return t ? long(RutinasAsistencia::lVal(t->Text().toString())) : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// construction

VA_EMPLEADOS::VA_EMPLEADOS(QWidget* parent) : VA_EMPLEADOS(Normal, parent) {}

// construir must run first, because cargar writes into the widgets it creates. With
// WA_DeleteOnClose off, Qt doesn't delete the window when it closes, and closeEvent passes it to
// mEngine::Terminar.
VA_EMPLEADOS::VA_EMPLEADOS(Variante variante, QWidget* parent) : QWidget(parent), m_variante(variante)
{
    setObjectName(variante == Normal ? QStringLiteral("VA_EMPLEADOS") : QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO"));
    setWindowTitle(QStringLiteral("Catálogo de empleados"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    construir();
    cargar();
}

VA_EMPLEADOS::~VA_EMPLEADOS() = default;

nTabStrip* VA_EMPLEADOS::tabs(int n) const
{
    // Any number outside 1 to 3 gives nullptr.
    return n == 1 ? m_tabs1 : n == 2 ? m_tabs2 : n == 3 ? m_tabs3 : nullptr;
}

void VA_EMPLEADOS::construir()
{
    // Both variants build nearly the same controls, so reading and saving can use the boxes
    // without asking which variant runs. The exceptions are the seniority label, the print button
    // and five of the additional texts, and code that uses those has to allow for their absence.
    // The signals are connected last, when the widgets they refer to exist.
    ui::Constructor b(this);
    const bool sup = m_variante == CambioHorario;

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));

    // Header: key, name parts, the full name and the new-record frame.
    b.etiquetas(this, {{"", "Clave", 2300, 60, 1200},
                       {"", "Apellido paterno", 3600, 60, 2700},
                       {"", "Apellido materno", 6400, 60, 2700},
                       {"", "Nombre(s)", 9200, 60, 3100}});
    nText* clave = b.texto(this, {"nText1_0", nText::GetId, "", 0, 2300, 330, 1200, 0, "NTRAB"});
    clave->setCatalogo(QStringLiteral("EMPLEADOS"));
    clave->setEditCatalogoNuevos(false);
    m_text1.insert(txtClave, clave);
    // The three boxes start at 3600, 6400 and 9200, under their headings. They hold parts of one
    // stored name and have no column. Each reports its own index so that stxtNombre_Modificado
    // knows which part to tidy up.
    for (int i = 0; i < 3; ++i) {
        m_nombre[i] = b.texto(this, {QStringLiteral("stxtNombre_%1").arg(i), nText::Alfabetico, "", 0, 3600 + 2800 * i, 330,
                                     i == 2 ? 3100 : 2700, 40});
        m_nombre[i]->setProperty("EditMayusculas", true);
        connect(m_nombre[i], qOverload<>(&nText::Modificado), this, [this, i] { stxtNombre_Modificado(i); });
    }
    m_text1.insert(txtNombre, b.texto(this, {"nText1_1", nText::Alfabetico, "", 0, 3600, 680, 5500, 60, "NNOM"}));
    // The user can't type here: the full name is put together from the three parts.
    m_text1[txtNombre]->setEnabled(false);
    m_frLabel = b.marco(this, {"frLabel", "", 9200, 660, 3100, 330, 0});
    m_alta = b.etiqueta(m_frLabel, {"lblAlta", "Alta: Registro nuevo", 60, 30, 2900});
    // The visibility of this frame is the window's record of whether the employee exists. existe()
    // tests it, and nBarra1_Leer shows or hides it for each record, so it must not be hidden for
    // mere looks.
    m_frLabel->hide();

    // The photo column.
    nFrame* pic = b.marco(this, {"picStatus1", "", 60, 60, 2000, 4400, 0});
    m_foto = new QLabel(pic);
    m_foto->setObjectName(QStringLiteral("sFoto"));
    m_foto->setGeometry(ui::px(60), ui::px(60), ui::px(1500), ui::px(1900));
    m_foto->setScaledContents(true);
    // framed, and saying so while there is no photo, instead of a blank box
    m_foto->setFrameShape(QFrame::StyledPanel);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setWordWrap(true);
    sinFoto();
    m_vigente = b.etiqueta(pic, {"lbVigente", "BAJA", 60, 2040, 1500});
    m_vigente->hide();
    m_camara = b.boton(pic, {"cmdCaptura", "Cargar camara", 60, 2400, 1800, 400});
    m_saldos = b.boton(pic, {"nSaldos", "Ajustar saldos de horas ", 60, 2900, 1800, 1000});

    // The main tabs.
    const QStringList tabs1{QStringLiteral("Generales"), QStringLiteral("Extras y retardos"), QStringLiteral("Datos adicionales"),
                            QStringLiteral("Huella Digital")};
    m_tabs1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 2300, 990, 11300, 7130,
                         sup ? tabs1 + QStringList{QStringLiteral("Cambio de horario")} : tabs1);
    nFrame* generales = b.pagina(m_tabs1, 1, QStringLiteral("nFrame1_0"));
    nFrame* extras = b.pagina(m_tabs1, 2, QStringLiteral("Frame2"));
    nFrame* adicionales = b.pagina(m_tabs1, 3, QStringLiteral("FrmTab"));
    nFrame* huella = b.pagina(m_tabs1, 4, QStringLiteral("Frame3"));
    construirGenerales(generales);
    construirExtras(extras);
    construirDatosAdicionales(adicionales);
    construirHuella(huella);

    // The schedule-change arrangement: the attendance tabs on a frame of the window; the rest
    // exists and is read and saved, out of the user's reach.
    if (sup) {
        nFrame* f7 = b.marco(this, {"Frame7", "", 2300, 990, 6800, 4400, 0});
        // setParent hides a widget and puts it at the corner of its new parent, so the move and
        // the show have to follow it. The boxes left on the hidden main tabs remain in m_text1 and
        // m_checks and take part in each read and save.
        m_tabs2->setParent(f7);
        m_tabs2->move(ui::px(60), ui::px(60));
        m_tabs2->show();
        m_tabs1->hide();
    }

    // the bar right under the tabs: the whole window fits the work area of a 768-pixel-high screen
    m_barra->move(ui::px(2300), ui::px(sup ? 5600 : 8180));
    // The search of the bar is answered by nBarra1_Localizar, which opens the employee search.
    m_barra->setManualLocalizar(true);
    m_barra->setEnableAlta(false);
    m_barra->setEnableBaja(false);

    m_tabs1->FormLoad();
    m_tabs2->FormLoad();
    m_tabs3->FormLoad();
    b.terminar();

    connect(m_barra, &nBarra::Leer, this, &VA_EMPLEADOS::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VA_EMPLEADOS::nBarra1_Grabar);
    connect(m_barra, &nBarra::Alta, this, &VA_EMPLEADOS::nBarra1_Alta);
    connect(m_barra, &nBarra::Baja, this, &VA_EMPLEADOS::nBarra1_Baja);
    connect(m_barra, &nBarra::Localizar, this, &VA_EMPLEADOS::nBarra1_Localizar);
    connect(m_barra, &nBarra::Imprimir, this, &VA_EMPLEADOS::nBarra1_Imprimir);
    connect(m_tabs1, &nTabStrip::Click, this, [this] {
        // The additional data is read when its tab is opened. nBarra1_Leer covers the other case,
        // in which the tab is already open when another employee comes in.
        if (m_tabs1->TabSelected() == 3) CargaDatosAdicionales();
    });
    connect(m_tabs3, &nTabStrip::Click, this, [this] {
        // cargar can remove tab 5, so its caption is checked along with its number before the
        // credentials are read.
        if (m_tabs3->TabSelected() == 1) FillnGrid2();
        else if (m_tabs3->TabSelected() == 5 && m_tabs3->Caption(5) == QLatin1String("Cred.")) LlenaGrid3();
    });
    connect(m_text1[txtPuesto], qOverload<>(&nText::Modificado), this, [this] {
        nText* desc = m_text1[txtPuestoDesc];
        const QString d = m_text1[txtPuesto]->descripcion();
        // A position key above 0 replaces the description with the one from the catalogue. With
        // key 0 a description typed by hand stays, and only a blank one is filled in. The flag is
        // set by hand so that the new text is saved. When this runs during a read, nBarra1_Leer
        // clears the flag again at its end.
        if (empNumero(m_text1[txtPuesto]) > 0 || desc->Text().toString().trimmed().isEmpty()) {
            desc->setText(d);
            desc->setModificado(true);
        }
    });
    // These boxes tell the bar about a click themselves. Two of them are created without a column,
    // and their values reach the save through members of EmpleadoEdicion.
    for (int n : {chkNoEnviar, chkHorasTurno, chkBloqueado})
        connect(m_checks[n], &nCheck::Click, this, [this] { m_barra->setModificado(true); });
    for (int i = 0; i < 7; ++i) connect(m_dia[i], &nCheck::Click, this, [this] { m_barra->setModificado(true); });
    // A variable and a floating rest day exclude each other, so a click on either box clears the
    // other one.
    connect(m_checks[chkDescansoVariable], &nCheck::Click, this, [this] { m_checks[chkDescansoFlotante]->setValue(false); });
    connect(m_checks[chkDescansoFlotante], &nCheck::Click, this, [this] { m_checks[chkDescansoVariable]->setValue(false); });
    connect(m_grid1, &nGrid::KeyDown, this, [this](int& key, int&) { nGrid1_KeyDown(key); });
    connect(m_grid4, &nGrid::Click, this, [this](long& row) { nGrid4_Click(row); });
    // The schedule-change variant creates three of the four buttons, hence the test for null.
    for (int i = 0; i < 4; ++i)
        if (m_prog[i]) connect(m_prog[i], &nButton::Click, this, [this, i] { nButton2_Click(i); });
    // the hour-bank assignment is registered by the attendance area (a modal program id)
    connect(m_saldos, &nButton::Click, this, [] { mEngine::OpenProgram(QStringLiteral("UT_GENERAHORAS")); });
    connect(m_ajustar, &nLabel::Click, this, &VA_EMPLEADOS::nLabel10_Click);
    connect(m_grupoBtn, &nButton::Click, this, &VA_EMPLEADOS::nButton1_Click);
    connect(m_camara, &nButton::Click, this, &VA_EMPLEADOS::cmdCaptura_Click);
}

void VA_EMPLEADOS::construirGenerales(QWidget* pagina)
{
    ui::Constructor b(this);
    // The table decides which boxes exist and where they go. A box added there is also picked up
    // by the save, which walks through m_text1 and takes each box that has a column. No line needs
    // adding here unless the box has special behaviour.
    for (const EmpCampo& c : kEmpGenerales) {
        nText* t = b.texto(pagina, c.d);
        if (c.catalogo) t->setCatalogo(QString::fromLatin1(c.catalogo));
        m_text1.insert(c.indice, t);
    }
    for (int i : {txtPuesto, txtPuestoDesc, txtNomina}) m_text1[i]->setProperty("AdoMantenerDato", true);
    m_text1[txtSM]->setProperty("EditFiltro", QStringLiteral("123"));
    m_text1[txtTurnoNomina]->setProperty("EditFiltro", QStringLiteral("123"));
    m_text1[txtIngreso]->setEnabled(false);
    m_text1[txtBaja]->setEnabled(false);
    // A box created with a null column stays unbound. nBarra1_Leer then has to set it from
    // *m_leido, and nBarra1_Grabar has to collect it by name.
    const auto casilla = [&](int n, const ui::Casilla& d, const char* campo) {
        nCheck* c = b.casilla(pagina, d);
        if (campo) c->setAdoCampo(QString::fromLatin1(campo));
        m_checks.insert(n, c);
    };
    casilla(chkDirectivo, {"nCheck7", "Directivo", 240, 2330, 2000}, "Directivo");
    casilla(chkHorasTurno, {"nCheck5", "Respetar las horas en base al turno de nómina", 240, 2640, 5000}, nullptr);
    casilla(chkNoEnviar, {"nCheck4", "No enviar a prenómina.", 5400, 2640, 3000}, nullptr);
    m_lblCcto = b.etiqueta(pagina, {"nLabel13", "Ccto: ", 120, 2930, 3700});
    m_lblDepto = b.etiqueta(pagina, {"nLabel14", "Depto: ", 3900, 2930, 3700});
    // The schedule-change variant has no seniority label, which is why SetAntiguedad begins by
    // testing for it.
    if (m_variante == Normal) m_antiguedad = b.etiqueta(pagina, {"lblAntiguedad", "", 7680, 2930, 3300});

    // The attendance and the history tab strips are children of this page. Building it therefore
    // also creates the boxes of those inner tabs, and the constructor code that later moves
    // m_tabs2 depends on it.
    m_tabs2 = b.pestanas(pagina, QStringLiteral("nTabStrip2"), 120, 3210, 6600, 3600,
                         {QStringLiteral("Asistencia"), QStringLiteral("Días de la semana"), QStringLiteral("Prog. de descansos")});
    construirAsistencia(b.pagina(m_tabs2, 1, QStringLiteral("nFrame3")));
    construirSemana(b.pagina(m_tabs2, 2, QStringLiteral("nFrame4")));
    construirProgramacion(b.pagina(m_tabs2, 3, QStringLiteral("Frame1")));

    m_tabs3 = b.pestanas(pagina, QStringLiteral("nTabStrip3"), 6840, 3210, 5700, 3600,
                         {QStringLiteral("Movimientos"), QStringLiteral("Disponibles"), QStringLiteral("Adicionales"),
                          QStringLiteral("Pertenece a:"), QStringLiteral("Cred.")});
    construirInferior(m_tabs3);
}

void VA_EMPLEADOS::construirAsistencia(QWidget* pagina)
{
    ui::Constructor b(this);
    for (const EmpCampo& c : kEmpAsistencia) {
        nText* t = b.texto(pagina, c.d);
        if (c.catalogo) t->setCatalogo(QString::fromLatin1(c.catalogo));
        m_text1.insert(c.indice, t);
        if (c.catalogo) {
            nLabel* l = b.etiqueta(pagina, {QStringLiteral("lblCat_%1").arg(c.indice), "", 3600, c.d.y, 2800});
            // A catalogue box finds its name label by object name and not by pointer.
            t->setLabel(l->objectName());
            m_nombresCat.insert(c.indice, l);
        }
    }
    m_lblEmpresa = m_nombresCat.value(txtEmpresa);
    // Renaming the label breaks the link made in the loop, because that link used the old name
    // "lblCat_" plus the index. The box is therefore given the new name right after. The label
    // itself is kept in m_lblEmpresa so that nBarra1_Leer can colour it.
    if (m_lblEmpresa) m_lblEmpresa->setObjectName(QStringLiteral("nLabel1"));
    m_text1[txtEmpresa]->setLabel(QStringLiteral("nLabel1"));
    // The second and third shifts sit in Frame6.
    m_frame6 = b.marco(pagina, {"Frame6", "", 60, 360, 6400, 680, 0});
    // The two boxes are placed at 20 and 350 inside the frame. They are added to m_text1 like the
    // others, so the save finds them there with their columns NTURNO2 and NTURNO3.
    for (int k = 0; k < 2; ++k) {
        const int idx = k == 0 ? txtTurno2 : txtTurno3;
        nText* t = b.texto(m_frame6, {QStringLiteral("nText1_%1").arg(idx), nText::Catalogos,
                                      k == 0 ? QStringLiteral("Turno de asist. 2") : QStringLiteral("Turno de asist. 3"), 2600,
                                      60, 20 + 330 * k, 3400, 0, k == 0 ? QStringLiteral("NTURNO2") : QStringLiteral("NTURNO3")});
        t->setCatalogo(QStringLiteral("TURNOS"));
        nLabel* l = b.etiqueta(m_frame6, {QStringLiteral("lblCat_%1").arg(idx), "", 3540, 20 + 330 * k, 2800});
        t->setLabel(l->objectName());
        m_text1.insert(idx, t);
    }
}

void VA_EMPLEADOS::construirSemana(QWidget* pagina)
{
    ui::Constructor b(this);
    // This grid only shows the day names and can't be edited. The real values are in the seven
    // check boxes placed beside its rows, and nGrid1_KeyDown lets the keyboard toggle them from
    // the grid.
    m_grid1 = b.rejilla(pagina, QStringLiteral("nGrid1"), 0, 0, 0, 0, {{QStringLiteral("Día"), 90}});
    m_grid1->setRowHeight(20);
    m_grid1->setAllowInsert(false);
    m_grid1->setAllowDelete(false);
    m_grid1->setAllowSort(false);
    m_grid1->setAllowEdit(false);
    m_grid1->setRows(7);
    // Eight lines of 20 pixels, the heading and seven days, plus 6 make 166. The check boxes count
    // the heading too: the first lies 22 pixels below the top of the grid and the seventh 142. A
    // change of row height has to be made in all of these places.
    m_grid1->setGeometry(ui::px(120), ui::px(60), 96, 20 * 8 + 6);
    for (int r = 1; r <= 7; ++r) m_grid1->setTextMatrix(r, 1, kv::diaSemana(r));
    // Monday comes first. Grid row r, box r - 1 and letter r - 1 of the "S"/"N" mask all mean the
    // same day, and ponerMascara and mascaraDias rely on this order.
    static const char* const campos[7] = {"DescansoLunes",  "DescansoMartes", "DescansoMiercoles", "DescansoJueves",
                                          "DescansoViernes", "DescansoSabado", "DescansoDomingo"};
    for (int i = 0; i < 7; ++i) {
        m_dia[i] = new nCheck(pagina);
        m_dia[i]->setObjectName(QStringLiteral("sChkDia_%1").arg(i));
        m_dia[i]->setProperty("Index", i);
        m_dia[i]->setAdoCampo(QString::fromLatin1(campos[i]));
        // one box per row of the week grid, beside it
        m_dia[i]->setGeometry(ui::px(120) + 100, ui::px(60) + 20 * (i + 1) + 2, 20, 18);
    }
    const auto casilla = [&](int n, const ui::Casilla& d, const char* campo) {
        nCheck* c = b.casilla(pagina, d);
        c->setAdoCampo(QString::fromLatin1(campo));
        m_checks.insert(n, c);
    };
    casilla(chkNoValidar, {"nCheck1", "No validar checador", 2400, 120, 4000}, "NNOVALIDAR");
    casilla(chkTurnoEmpleado, {"nCheck2", "Tomar turno del catálogo de empleados", 2400, 480, 4000}, "NTURNOEMPLEADO");
    casilla(chkDescansoVariable, {"nChkDescansoVar", "Día de descanso variable o rol", 2400, 840, 4000}, "NDESCVARIABLE");
    casilla(chkDescansoFlotante, {"nChkDescansoVarFlo", "Día de descanso flotante", 2400, 1200, 4000}, "NDESCFLOTANTE");
    // Shifts 2 and 3 are open when the shift is taken by employee, or when this box says that this
    // employee's own shift applies. The schedule-change variant leaves them as they are.
    connect(m_checks[chkTurnoEmpleado], &nCheck::Click, this, [this] {
        if (m_variante == Normal)
            for (int i : {txtTurno2, txtTurno3})
                m_text1[i]->setEnabled(m_turnoPor == QLatin1String("E") || m_checks[chkTurnoEmpleado]->Value());
    });
}

void VA_EMPLEADOS::construirProgramacion(QWidget* pagina)
{
    ui::Constructor b(this);
    // Columns of width 0 carry data for the code and not for the reader: the raw mask stands
    // beside its list of days and the shift number beside its name. The columns are addressed by
    // the col... constants, so a column added in the middle has to be reflected there.
    m_grid4 = b.rejilla(pagina, QStringLiteral("nGrid4"), 60, 60, 6300, 2700,
                        {{QStringLiteral("Fecha"), 80},
                         {QStringLiteral("Día de descanso"), 130},
                         {QStringLiteral("Usuario"), 100},
                         {QStringLiteral("Dia descDato"), 0},
                         {QStringLiteral("Turno"), 150},
                         {QStringLiteral("Docto"), 0},
                         {QStringLiteral("Turnono"), 0}});
    m_grid4->setAllowInsert(false);
    m_grid4->setAllowDelete(false);
    m_grid4->setAllowSort(false);
    m_grid4->setAllowEdit(false);
    const QStringList textos{QStringLiteral("Agregar"), QStringLiteral("Modificar"), QStringLiteral("Eliminar"), QString()};
    for (int i = 0; i < (m_variante == Normal ? 4 : 3); ++i) {
        m_prog[i] = b.boton(pagina, {QStringLiteral("nButton2_%1").arg(i), textos[i], 60 + 1450 * i, 2850, 1350, 380});
        m_prog[i]->setProperty("Index", i);
        // the print button has no caption: it shows the bar's printer instead of nothing
        if (i == 3) {
            m_prog[i]->setPicture(nBarraSimbolo(1, Qt::black));
            m_prog[i]->setToolTip(QStringLiteral("Imprimir"));
        }
    }
}

void VA_EMPLEADOS::construirInferior(nTabStrip* strip)
{
    ui::Constructor b(this);
    nFrame* movs = b.pagina(strip, 1, QStringLiteral("fraMovimientos"));
    m_grid2 = b.rejilla(movs, QStringLiteral("nGrid2"), 60, 60, 4000, 2650,
                        {{QStringLiteral("Fecha"), 90}, {QStringLiteral("Movimiento"), 150}});
    m_grid2->setColEditType(1, ColFecha); // a date cell: dd/mm/aaaa like every date box of the window
    m_grid2->setAllowEdit(false);
    m_grid2->setAllowInsert(false);
    m_grid2->setAllowDelete(false);

    nFrame* disp = b.pagina(strip, 2, QStringLiteral("fraDisponibles"));
    for (int k = 0; k < 10; ++k) {
        // Indexes 5 to 9 belong to the drop-down lists of the next tab, so the ten free texts take
        // 0 to 4 and 10 to 14. The sixth text has k = 5, index 10 and column NDISP6. The
        // schedule-change variant stops there and has just NDISP1 to NDISP5, so code that looks up
        // 10 to 14 must accept a missing box.
        const int idx = k < 5 ? k : k + 5;
        if (m_variante == CambioHorario && idx >= 10) break;
        nText* t = b.texto(disp, {QStringLiteral("Adic_Text_%1").arg(idx), nText::Alfabetico, QStringLiteral("Adicional"), 1300, 60,
                                  60 + 320 * k, 4000, 30, QStringLiteral("NDISP%1").arg(k + 1)});
        t->setProperty("Index", idx);
        m_adic.insert(idx, t);
    }
    nFrame* adic = b.pagina(strip, 3, QStringLiteral("fraAdicionales"));
    for (int k = 5; k <= 9; ++k) {
        // These five lists get no column. nBarra1_Leer selects their entry from the codes in
        // *m_leido, and nBarra1_Grabar hands them over in their own array.
        nText* t = b.texto(adic, {QStringLiteral("Adic_Text_%1").arg(k), nText::ComboList, QStringLiteral("Adicional"), 1300, 60,
                                  60 + 380 * (k - 5), 4000});
        t->setProperty("Index", k);
        m_adic.insert(k, t);
    }
    nFrame* grupos = b.pagina(strip, 4, QStringLiteral("fraGrupos"));
    m_list1 = new QPlainTextEdit(grupos);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setReadOnly(true);
    m_list1->setGeometry(ui::px(60), ui::px(60), ui::px(4000), ui::px(2150));
    m_grupoBtn = b.boton(grupos, {"nButton1", "Agrupadores...", 60, 2300, 1800, 380});
    nFrame* cred = b.pagina(strip, 5, QStringLiteral("fraCred"));
    m_grid3 = b.rejilla(cred, QStringLiteral("nGrid3"), 60, 60, 4000, 2650,
                        {{QStringLiteral("Fecha"), 80},
                         {QStringLiteral("M"), 20},
                         {QStringLiteral("No."), 40, 1},
                         {QStringLiteral("I"), 20},
                         {QStringLiteral("Usuario"), 90}});
    m_grid3->setAllowEdit(false);
}

void VA_EMPLEADOS::construirExtras(QWidget* pagina)
{
    ui::Constructor b(this);
    nFrame* bloqueo = b.marco(pagina, {"fraBloqueo", "Bloqueo de retardos", 120, 60, 4800, 3100, frCaptionLine});
    m_retardos = b.texto(bloqueo, {"nText3", nText::numeros, "Retardos en el período", 2200, 120, 480, 2900, 2, "RET_NUM"});
    m_checks.insert(chkBloqueado, b.casilla(bloqueo, {"nCheck6", "Empleado bloqueado por retardos", 120, 850, 4500}));
    m_grid5 = b.rejilla(bloqueo, QStringLiteral("nGrid5"), 120, 1200, 4500, 1750,
                        {{QStringLiteral("Fecha movimiento"), 110}, {QStringLiteral("Tipo de mov. / Valor"), 130},
                         {QStringLiteral("Usuario"), 80}});
    m_grid5->setAllowEdit(false);

    nFrame* hextras = b.marco(pagina, {"fraExtras", "Horas extras", 5000, 60, 6100, 2000, frCaptionLine});
    m_checks.insert(chkExtrasAnticipado,
                    b.casilla(hextras, {"nCheck3", "Considerar el tiempo de entrada anticipado como tiempo extra.", 120, 480, 5900}));
    m_text1.insert(txtTope, b.texto(hextras, {"nText1_25", nText::numeros, "Tope en minutos", 1500, 120, 900, 2200, 3}));
    b.etiqueta(hextras, {"", "Considerar horas extras a partir de:", 120, 1250, 3000});
    m_ipsumarhe = b.texto(hextras, {"nText2", nText::numeros, "", 0, 3200, 1250, 700});
    // Shows a company-wide setting that cargar fills in. It is disabled because it can't be
    // changed for one employee.
    m_ipsumarhe->setEnabled(false);
    b.etiqueta(hextras, {"", "mins.", 4000, 1250, 800});

    b.etiqueta(pagina, {"", "En los días que falten checadas a este empleado el sistema debe de:", 120, 3250, 6500});
    m_text1.insert(txtOpcDias, b.texto(pagina, {"nText1_28", nText::ComboList, "", 0, 120, 3550, 6800, 0, "OPCDIAS"}));
    m_text1.insert(txtBorraHuellas,
                   b.texto(pagina, {"nText1_29", nText::numeros, "Borrar huellas de relojes", 2300, 7200, 3550, 3300, 3, "BorraHuellas"}));
    m_text1[txtBorraHuellas]->setEnabled(false);

    m_frame8 = b.marco(pagina, {"nFrame8", m_variante == Normal ? "Horas de " : "Horas de política", 120, 3950, 10900, 2800,
                                frCaptionLine});
    m_politica = b.texto(m_frame8, {"nText4", nText::Alfabetico, "", 0, 1400, 0, 2500, m_variante == Normal ? 30.0 : 15.0});
    m_ajustar = b.etiqueta(m_frame8, {"nLabel10", "Ajustar", 4100, 330, 900});
    // The label acts as a link: a click on it opens the hour adjustment through nLabel10_Click.
    m_ajustar->setHiperLink(true);
    // hours come in fractions (a permit of 2.5 hours): without decimals 4.5 showed as 4
    m_saldo = b.texto(m_frame8, {"nText5", nText::numeros, "Saldo de horas", 1400, 120, 330, 2600, 6.2, "SaldoHoras"});
    // The balance can't be typed. It changes by reading another employee or through the
    // adjustment, which returns the new amount.
    m_saldo->setEnabled(false);
    m_grid6 = b.rejilla(m_frame8, QStringLiteral("nGrid6"), 120, 700, 10600, 1600,
                        {{QStringLiteral("Fecha"), 80},
                         {QStringLiteral("Ajuste/Permiso especial"), 170},
                         {QStringLiteral("Horas"), 60, 1},
                         {QStringLiteral("Saldo"), 60, 1},
                         {QStringLiteral("Usuario"), 90},
                         {QStringLiteral("Tipo movimiento"), 0},
                         {QStringLiteral("Fecha inicio"), 80},
                         {QStringLiteral("  Fecha fin"), 80}});
    m_grid6->setAllowEdit(false);
    b.etiqueta(m_frame8, {"", "(Horas que el empleado puede usar como permisos)", 120, 2350, 5500});
}

void VA_EMPLEADOS::construirDatosAdicionales(QWidget* pagina)
{
    ui::Constructor b(this);
    b.etiqueta(pagina, {"", "Tallas de", 120, 0, 1500});
    for (const auto& [i, d] : kEmpDatosAdic) m_nAdic.insert(i, b.texto(pagina, d));
    nFrame* benef = b.marco(pagina, {"fraBeneficiarios", "Beneficiarios", 120, 1300, 10000, 2150, frCaptionLine});
    // Row k pairs a name at index 5 + k with a number at 10 + k, so the third beneficiary uses
    // boxes 7 and 12. CargaDatosAdicionales fills them by the same rule.
    for (int k = 0; k < 5; ++k) {
        m_nAdic.insert(5 + k, b.texto(benef, {QStringLiteral("nAdic_%1").arg(5 + k), nText::Alfabetico, "", 0, 120, 420 + 340 * k,
                                              7000, 100}));
        m_nAdic.insert(10 + k, b.texto(benef, {QStringLiteral("nAdic_%1").arg(10 + k), nText::numeros, "", 0, 7300, 420 + 340 * k,
                                               1500}));
    }
    nFrame* imss = b.marco(pagina, {"fraIMSS", "Datos inscripción IMSS", 120, 3500, 10000, 1420, frCaptionLine});
    const QList<QPair<int, ui::Texto>> inscripcion{
        {15, {"nAdic_15", nText::Alfabetico, "Munic.", 1200, 120, 420, 4400, 60}},
        {16, {"nAdic_16", nText::Alfabetico, "Padre", 1200, 120, 740, 4400, 80}},
        {17, {"nAdic_17", nText::Alfabetico, "Disponible 1", 1200, 120, 1060, 4400, 80}},
        {18, {"nAdic_18", nText::Alfabetico, "Madre", 1200, 4800, 740, 4400, 80}},
        {19, {"nAdic_19", nText::Alfabetico, "Disponible 2", 1200, 4800, 1060, 4400, 80}}};
    for (const auto& [i, d] : inscripcion) m_nAdic.insert(i, b.texto(imss, d));
    m_nAdic[20]->setPasswordChar(QStringLiteral("*"));
    nButton* dir = b.boton(pagina, {"cmdDireccion", "Dirección...", 120, 5350, 1700, 380});
    dir->setEnabled(false);
    m_direccion = b.etiqueta(pagina, {"LblDireccion", "", 2000, 5350, 8000, 1400});
    // Must come after the last insert into m_nAdic, since boxes added later would stay editable.
    // nBarra1_Grabar doesn't collect these boxes, so text typed into them would not be saved.
    for (nText* t : std::as_const(m_nAdic)) t->setEnabled(false);
    nText* civil = m_nAdic[3];
    for (int i = 0; i < kEmpEstadoCivil.size(); ++i) civil->AddItem(kEmpEstadoCivil[i], QVariant(), i);
}

void VA_EMPLEADOS::construirHuella(QWidget* pagina)
{
    ui::Constructor b(this);
    // The panel receives a function and not a number, so it gets the key that is in the box at the
    // moment it asks, whichever employee has been loaded since.
    m_huella = new kv::personnel::HuellaDigital(b, pagina, [this] { return qint64(empNumero(m_text1[txtClave])); }, m_barra);
}

// ---------------------------------------------------------------------------------------------
// loading

QString VA_EMPLEADOS::filtroUsuario()
{
    // The key box and the bar take a text: the filter's values are the session's own numbers,
    // written in place of its marks.
    kv::FiltroEmpleados::Derechos d = kv::FiltroEmpleados::Derechos::sesion();
    d.bloqueado = 0;
    const kv::FiltroEmpleados f(QString(), d);
    const QString cond = f.condicion();
    const QVariantList vals = f.valores();
    QString out;
    int v = 0;
    // Replaces the marks from left to right, each with the next value. A condition "A = ? AND B =
    // ?" with the values 3 and 8 becomes "A = 3 AND B = 8". toLongLong lets nothing but a whole
    // number into the text, so a value that isn't numeric would appear as 0. This works as long as
    // the condition has no question mark inside a quoted text.
    for (QChar c : cond) {
        if (c == QLatin1Char('?') && v < vals.size()) out += QString::number(vals.at(v++).toLongLong());
        else out += c;
    }
    return out;
}

void VA_EMPLEADOS::cargar()
{
    const tConfigEmpresa& cfg = ConfigEmpresa();
    const bool normal = m_variante == Normal;
    // The helpers made in this method, above all m_registro and m_leido, must exist before the bar
    // gets its table further down, because nBarra1_Leer uses them without testing. The same goes
    // for the lists, in which it selects entries.
    m_horario = std::make_unique<cHorario>();
    m_horario->Leer();
    m_tabs2->setTabSelected(1);
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    nText* cc = m_text1[txtCCtos];
    // A company without a cost centre format gets two levels of two digits.
    cc->setCuentaFormato(cfg.CCDP_FMTO.trimmed().isEmpty() ? QStringLiteral("99 99") : cfg.CCDP_FMTO);
    if (normal) m_tabs1->setTabSelected(1);
    CacheCCostos().Leer();
    m_agrupadores = std::make_unique<tCacheAgrupadores>();
    m_agrupadores->Leer();
    m_ad = std::make_unique<tbEmpleadosAD>();
    m_registro = std::make_unique<kv::personnel::Empleado>();
    m_leido = std::make_unique<kv::personnel::EmpleadoLeido>();

    nText* sexo = m_text1[txtSexo];
    sexo->Clear();
    // An undefined sex is stored as one blank and not as an empty text. The list of states begins
    // with the same blank key.
    sexo->AddItem(QStringLiteral("No definido"), QVariant(), QStringLiteral(" "));
    sexo->AddItem(QStringLiteral("Femenino"), QVariant(), QStringLiteral("F"));
    sexo->AddItem(QStringLiteral("Masculino"), QVariant(), QStringLiteral("M"));
    CargaEntidades(m_text1[txtEntNac]);

    // closeEvent leaves the number of the last employee shown under this name, and here it is
    // picked up so that the window opens on that employee again.
    m_catemp = RutinasAsistencia::RegisterGet(QStringLiteral("CATEMP"));
    m_barra->EnableMODIFICAR(Usuario().Permiso(2));
    nText* clave = m_text1[txtClave];
    clave->setFiltroUsuario(filtroUsuario());
    clave->setEditCatalogoNuevos(false);
    const bool porCcto = m_turnoPor == QLatin1String("C") || cfg.TURNO_POR.trimmed().toUpper() == QLatin1String("C");
    // When the company takes the shift by cost centre, these four boxes are closed to editing.
    for (int i : {txtAntiguedad, txtVencimiento, txtContratista, txtIMSS}) m_text1[i]->setEnabled(!porCcto);

    CargaAdicionales();
    m_ipsumarhe->setText(cfg.IPSUMARHE);
    // This removes the tab of the fingerprint page, but m_huella stays in place, and reading and
    // saving still go through it. The schedule-change variant needs no such step because its main
    // tabs are hidden as a whole.
    if (normal && (cfg.BATCH_CAM == 0 || cfg.BATCH_CAM == 1)) {
        m_tabs1->setCaption(4, QString());
        m_tabs1->RemoveTab(4);
    }
    nText* opc = m_text1[txtOpcDias];
    for (const auto& [texto, codigo] : kOpcDiasEmp) opc->AddItem(texto, QVariant(), codigo);
    // List positions count from 1. The first option has an empty code and means that the global
    // setting applies.
    opc->setListIndex(1);

    m_barra->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    // lVal turns a missing or odd remembered value into a number, so the bar is given digits in
    // any case.
    m_barra->InitData(QString::number(RutinasAsistencia::lVal(m_catemp)));

    QString pol = RutinasAsistencia::RegisterGet(QStringLiteral("HRSPOLITICA")).trimmed();
    if (pol.isEmpty()) pol = QStringLiteral("Política");
    m_politica->setText(pol);
    m_politica->setModificado(false);
    // The caption set in construir ends in a blank, to which the company's own word for these
    // hours is added. With nothing registered the button reads "Ajustar saldos de horas Política".
    m_saldos->setCaption(m_saldos->Caption() + pol);
    m_frame8->setVisible(cfg.HORASPERMISO != 0);
    m_saldos->setVisible(cfg.HORASPERMISO != 0);
    m_text1[txtBorraHuellas]->setVisible(tEthernet::NoClave());
    const QString por = cfg.TURNO_POR.trimmed().toUpper();
    for (int i : {txtTurno2, txtTurno3})
        m_text1[i]->setEnabled(por == QLatin1String("E") || (normal && m_checks[chkTurnoEmpleado]->Value()));

    // This edition works with three shifts per employee and without supervisors. It removes tab 5
    // and blanks its caption, and that caption is what the tab handler and nBarra1_Leer check
    // before they read credentials.
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
        m_text1[txtTurno]->setCaption(QStringLiteral("Turno de asist. 1"));
        for (int i : {txtSup1, txtSup2, txtSup3}) m_text1[i]->hide();
        m_frame6->show();
        m_tabs3->setCaption(5, QString());
        m_tabs3->RemoveTab(5);
        m_grid4->setColVisible(3, false);
        m_grid4->setColVisible(5, true);
        m_grid4->setColVisible(6, true);
        m_text1[txtIMSS]->setCaption(QStringLiteral("ISSEMYM"));
        m_text1[txtRol]->setEnabled(false);
    }
    // Comes after the edition's own column settings, so TURNOENDESC has the last word on the shift
    // column.
    m_grid4->setColVisible(colTurno, cfg.TURNOENDESC);
    if (normal) {
        const QStringList disp{cfg.DISP1, cfg.DISP2, cfg.DISP3, cfg.DISP4, cfg.DISP5,
                               cfg.DISP6, cfg.DISP7, cfg.DISP8, cfg.DISP9, cfg.DISP10};
        // The same index rule as in construirInferior: the sixth caption goes to box 10. A blank
        // setting leaves the text "Adicional" from the layout.
        for (int k = 0; k < 10; ++k)
            if (nText* t = m_adic.value(k < 5 ? k : k + 5); t && !disp[k].trimmed().isEmpty()) t->setCaption(disp[k]);
    }
}

void VA_EMPLEADOS::CargaAdicionales()
{
    for (int k = 1; k <= 5; ++k) {
        nText* t = m_adic.value(4 + k);
        // There are three cases. Without a list the box stays as designed, a list without a title
        // disables it, and a titled list fills it. List k belongs to box 4 + k, so list 1 fills
        // box 5.
        const cDescansosEmpleado::ListaAdicional l = cDescansosEmpleado::listaAdicional(k);
        if (!l.existe) continue; // as designed: "Adicional", empty, enabled
        if (l.titulo.isEmpty()) {
            t->setEnabled(false);
            continue;
        }
        t->Clear();
        t->setCaption(l.titulo);
        // The entry with code 0 goes in first. nBarra1_Leer falls back to position 1 when a stored
        // code isn't in the list, and that must be "No definido".
        t->AddItem(QStringLiteral("No definido"), QVariant(), 0);
        for (const auto& [desc, clave] : l.entradas) t->AddItem(desc, QVariant(), qlonglong(clave));
    }
    if (Insta::swEmpresa == Insta::kEdicion731)
        for (int k = 5; k <= 9; ++k) m_adic[k]->setEnabled(false);
}

void VA_EMPLEADOS::CargaEntidades(nText* lista)
{
    static const char* const estados[][2] = {
        {" ", "No definido"}, {"AS", "Ags."}, {"BC", "B.C."},  {"BS", "BCS."}, {"CC", "Camp"}, {"CS", "Chis"},
        {"CH", "Chih"},       {"CL", "Coah"}, {"CM", "Col."},  {"DF", "D.F."}, {"DG", "Dgo."}, {"GT", "Gto."},
        {"GR", "Gro."},       {"HG", "Hgo."}, {"JC", "Jal."},  {"MC", "Edo.Mex."}, {"MN", "Mich"}, {"MS", "Mor."},
        {"NT", "Nay."},       {"NL", "N.L."}, {"OC", "Oax."},  {"PL", "Pbla"}, {"QT", "Qro."}, {"QR", "QRoo"},
        {"SP", "SLP."},       {"SL", "Sin."}, {"SR", "Son."},  {"TC", "Tab."}, {"TL", "Tlx."}, {"TS", "Tam."},
        {"VZ", "Ver."},       {"YN", "Yuc."}, {"ZS", "Zac."},  {"NE", "Extranjero"}};
    lista->Clear();
    // Each pair has the key first and the shown text second. The text is read as UTF-8 and the key
    // as plain Latin letters, so an accent would be fine in a text but not advisable in a key.
    for (const auto& e : estados) lista->AddItem(QString::fromUtf8(e[1]), QVariant(), QString::fromLatin1(e[0]));
}

// ---------------------------------------------------------------------------------------------
// name parts, seniority, photo, groupers, additional data

QString VA_EMPLEADOS::QuitarCodigos(QString& texto)
{
    static const QString validos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÑÁÉÍÓÚ-");
    // Changes the caller's text and also returns it. What isn't on the list becomes a blank, so
    // inner blanks survive and "DE LA CRUZ" stays whole, while a slash or digit at the end
    // disappears with the trim. Lower-case letters aren't listed, so callers must convert to
    // capitals first: "Ana" would shrink to "A".
    for (QChar& c : texto)
        if (!validos.contains(c)) c = QLatin1Char(' ');
    texto = texto.trimmed();
    return texto;
}

void VA_EMPLEADOS::SetNombre(const QString& nombre)
{
    for (nText* t : m_nombre) t->setText(QString());
    QString resto = nombre.toUpper().trimmed();
    QString partes[3];
    // Takes the first two parts up to a slash, or up to a blank when no slash is left.
    // "PEREZ/LOPEZ/ANA MARIA" gives PEREZ, LOPEZ and ANA MARIA, as QuitarCodigos removes the slash
    // that left() keeps. A single word such as "ANA" finds no separator and goes entirely to the
    // third box, the first names.
    for (int k = 0; k < 2; ++k) {
        int p = resto.indexOf(QLatin1Char('/'));
        if (p < 0) p = resto.indexOf(QLatin1Char(' '));
        if (p < 0) break;
        partes[k] = resto.left(p + 1);
        resto = resto.mid(p + 1).trimmed();
    }
    partes[2] = resto;
    for (int k = 0; k < 3; ++k) {
        QuitarCodigos(partes[k]);
        m_nombre[k]->setText(partes[k]);
        m_nombre[k]->setModificado(false);
    }
}

bool VA_EMPLEADOS::existe() const
{
    // Tests the frame's own hidden state and not whether it is on screen, so the answer is also
    // right before the window is shown.
    return m_frLabel->isHidden();
}

void VA_EMPLEADOS::stxtNombre_Modificado(int index)
{
    // During a read SetNombre fills the boxes, and rebuilding the full name from half-filled parts
    // would overwrite the stored one.
    if (m_leyendo) return;
    // For a new record the bar isn't marked from here, though the full name is still rebuilt and
    // flagged.
    if (existe()) m_barra->setModificado(true);
    QString t = m_nombre[index]->Text().toString().toUpper();
    m_nombre[index]->setText(QuitarCodigos(t));
    m_nombre[index]->setModificado(true);
    nText* nom = m_text1[txtNombre];
    // The parts are joined by slashes, also when one is empty, so that SetNombre can split them at
    // the same places. With "PEREZ", "" and "ANA" the name is "PEREZ//ANA".
    nom->setText(empTexto(m_nombre[0]) + QLatin1Char('/') + empTexto(m_nombre[1]) + QLatin1Char('/') + empTexto(m_nombre[2]));
    nom->setModificado(true);
}

QString VA_EMPLEADOS::Antiguedad2Str(int anios, int dias, int meses)
{
    // The arguments come as years, days, months, but the text runs years, months, days.
    // Antiguedad2Str(2, 1, 0) gives "2 años 1 día". Parts that are 0 are left out, and without
    // years the text begins with a blank.
    QString s;
    if (anios > 0) s = QString::number(anios) + QStringLiteral(" año") + (anios > 1 ? QStringLiteral("s") : QString());
    if (meses > 0) s += QLatin1Char(' ') + QString::number(meses) + QStringLiteral(" mes") + (meses > 1 ? QStringLiteral("es") : QString());
    if (dias > 0) s += QLatin1Char(' ') + QString::number(dias) + QStringLiteral(" día") + (dias > 1 ? QStringLiteral("s") : QString());
    return s;
}

void VA_EMPLEADOS::SetAntiguedad()
{
    if (!m_antiguedad) return;
    // Dates up to the year 1900 count as not filled in, so an empty date column doesn't produce a
    // century of service.
    const auto fecha = [](nText* t) {
        const QVariant v = t->Text();
        const QDate d = v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
        return d.isValid() && d.year() > 1900 ? d : QDate();
    };
    // The count starts at the seniority date, or else at the entry date, or else at the
    // registration date, whichever is first found filled in. It ends on the leaving date, or today
    // for someone still employed. With no start date the label is emptied, so the previous
    // employee's seniority doesn't stay.
    QDate ini = fecha(m_text1[txtAntiguedad]);
    if (!ini.isValid()) ini = fecha(m_text1[txtIngreso]);
    if (!ini.isValid()) ini = fecha(m_text1[txtAlta]);
    QDate fin = fecha(m_text1[txtBaja]);
    if (!fin.isValid()) fin = QDate::currentDate();
    if (!ini.isValid()) {
        m_antiguedad->setCaption(QString());
        return;
    }
    // whole years, then the days from the last anniversary to the end date, both counted
    long anios = 0, dias = 0;
    int meses = 99;
    RutinasAsistencia::CalculaAntiguedad(ini, fin, anios, dias, meses);
    // The months argument is 0 because the days already run from the last anniversary. Three years
    // and 40 days appear as "3 años 40 días".
    m_antiguedad->setCaption(Antiguedad2Str(int(anios), int(dias), 0));
}

void VA_EMPLEADOS::sinFoto()
{
    m_foto->clear();
    m_foto->setText(QStringLiteral("Sin fotografía"));
}

void VA_EMPLEADOS::presentaFoto(long empleado)
{
    if (tEthernet::NoClave()) return;
    // The placeholder goes up first, so every early exit below leaves it in view and not the photo
    // of the previous employee. A new record calls this with 0 just for that effect.
    sinFoto();
    if (m_rutaFotos.isEmpty() || empleado <= 0) return;
    // the same file the save writes
    const QString ruta = RutinasAsistencia::RutaFoto(empleado, m_rutaFotos);
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return;
    const QImage img(ruta);
    if (!img.isNull()) m_foto->setPixmap(QPixmap::fromImage(img));
}

void VA_EMPLEADOS::FillAgrupadores()
{
    m_list1->clear();
    QString texto;
    // Letter n - 1 of m_grupos says whether the employee belongs to grouper n, so "SNS" lists
    // groupers 1 and 3. Numbers beyond the end of the text count as not belonging, and groupers
    // the cache can't find are left out.
    for (int n = 1; n <= m_agrupadores->m_iAgrMax; ++n) {
        if (n > m_grupos.size() || m_grupos.at(n - 1) != QLatin1Char('S')) continue;
        if (!m_agrupadores->Buscar(n)) continue;
        texto += RutinasAsistencia::PadL(n, 2) + QStringLiteral("- ") + m_agrupadores->m_iAgr_Desc + QStringLiteral("\r\n");
    }
    m_list1->setPlainText(texto);
}

void VA_EMPLEADOS::CargaDatosAdicionales()
{
    tbEmpleadosAD& ad = *m_ad;
    // m_ad holds one employee, and m_empleadoAdicional says which one. Returning to the tab with
    // the same employee skips the query, while the address below is put together again from what
    // m_ad holds.
    if (m_empleado != m_empleadoAdicional) {
        m_empleadoAdicional = m_empleado;
        ad.Buscar(m_empleado);
        const QStringList textos{ad.ATALL1, ad.ATALL2, ad.ATALL3};
        for (int i = 0; i < 3; ++i) m_nAdic[i]->setText(textos[i]);
        m_nAdic[3]->setText(ad.EdoCivil);
        m_nAdic[4]->setText(ad.TEL);
        const QStringList nombres{ad.ABENN1, ad.ABENN2, ad.ABENN3, ad.ABENN4, ad.ABENN5};
        const double pct[5] = {ad.ABENP1, ad.ABENP2, ad.ABENP3, ad.ABENP4, ad.ABENP5};
        for (int k = 0; k < 5; ++k) {
            m_nAdic[5 + k]->setText(nombres[k]);
            m_nAdic[10 + k]->setText(pct[k]);
        }
        m_nAdic[15]->setText(ad.AMUNI);
        m_nAdic[16]->setText(ad.APADRE);
        m_nAdic[17]->setText(ad.DISPON1);
        m_nAdic[18]->setText(ad.AMADRE);
        m_nAdic[19]->setText(ad.DISPON2);
    }
    const QString crlf = QStringLiteral("\r\n");
    QString s = (RutinasAsistencia::TIPOCALLE(ad.Via) + QLatin1Char(' ') + ad.ACALLE).trimmed();
    // House number, state, postal code, floor and flat are added only when they are filled in. The
    // line breaks after the street, district, municipality and town are always written, so an
    // empty one leaves an empty line.
    if (!ad.Numero.trimmed().isEmpty()) s += QStringLiteral("    Número: ") + ad.Numero;
    s += crlf + ad.ACOL + crlf + ad.Municipio + crlf + ad.APOB + crlf;
    if (ad.Estado != 0) s += RutinasAsistencia::ESTADOS(ad.Estado) + QStringLiteral("    ");
    if (!ad.ACODP.trimmed().isEmpty()) s += QStringLiteral("C.P.") + ad.ACODP;
    s += crlf;
    if (ad.TIPOVIVIENDA != 0) {
        s += RutinasAsistencia::TIPOCASA(ad.TIPOVIVIENDA);
        if (!ad.Piso.trimmed().isEmpty()) s += QStringLiteral("  Piso ") + ad.Piso;
        if (!ad.DEPARTAMENTO.trimmed().isEmpty()) s += QStringLiteral("  Departamento ") + ad.DEPARTAMENTO;
    }
    m_direccion->setCaption(s);
}

// ---------------------------------------------------------------------------------------------
// reading an employee

QString VA_EMPLEADOS::textoCentroCosto(long cc, long dep) const
{
    // Pads both parts to the number of digits of their level. With two digits in each, cost centre
    // 1 and department 1 give "01 01".
    return RutinasAsistencia::PadCero(qlonglong(cc), RutinasAsistencia::GetCCDP_NIVELES(1)) + QLatin1Char(' ') +
           RutinasAsistencia::PadCero(qlonglong(dep), RutinasAsistencia::GetCCDP_NIVELES(2));
}

void VA_EMPLEADOS::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    Q_UNUSED(esUpdate);
    // From here to the last line, stxtNombre_Modificado ignores changes. An early return added in
    // between would leave the flag up, and the name parts would stop reaching the full name.
    m_leyendo = true;
    const bool normal = m_variante == Normal;
    m_empleado = empNumero(m_text1[txtClave]);
    kv::personnel::EmpleadoLeido& v = *m_leido;
    // Both paths fill *m_leido. It is kept after the read because nBarra1_Grabar starts its
    // edition from it, so values without a control on the window still reach the save.
    if (rs.eof()) m_registro->Nuevo(m_empleado, v);
    else m_registro->LeerFila(rs, v);
    // Taken over early, as the handler of the "Tomar turno" box uses it and may run when that box
    // is set below.
    m_turnoPor = v.turnoPor;
    SetNombre(empTexto(m_text1[txtNombre]));
    m_grupos = v.ngrupos;
    nText* cc = m_text1[txtCCtos];
    if (!v.existe) {
        m_checks[chkHorasTurno]->setValue(false);
        cc->setText(QString());
        m_text1[txtPuestoDesc]->setText(QString());
        m_checks[chkExtrasAnticipado]->setValue(false);
        m_text1[txtTope]->setText(0);
        presentaFoto(0);
        m_frLabel->show();
        m_text1[txtOpcDias]->setListIndex(1);
        m_checks[chkBloqueado]->setValue(false);
        if (normal && m_antiguedad) m_antiguedad->setCaption(QString());
    } else {
        m_checks[chkBloqueado]->setValue(v.retBloqueo);
        m_frLabel->hide();
        presentaFoto(m_empleado);
        m_grupoBtn->setEnabled(v.agrupadores);
        // modificar may hold no value. In that case the permission set in cargar stays in force.
        FillAgrupadores();
        // right 2: the payroll filter decides per employee whether it may be changed
        if (v.modificar) m_barra->EnableMODIFICAR(*v.modificar);
        if (!v.etiquetaCcto.isEmpty()) m_lblCcto->setCaption(v.etiquetaCcto);
        if (!v.etiquetaDepto.isEmpty()) m_lblDepto->setCaption(v.etiquetaDepto);
        // A code that isn't in the table falls back to position 1, the global setting. List
        // positions are one above the table's index, so code "E" at index 3 selects position 4.
        int sel = 1;
        for (int i = 0; i < kOpcDiasEmp.size(); ++i)
            if (kOpcDiasEmp[i].second == v.opcDias.trimmed()) sel = i + 1;
        m_text1[txtOpcDias]->setListIndex(sel);
        cc->setText(v.cuenta);
        m_vigente->setVisible(v.baja);
        for (int i = 0; i < 7; ++i) m_dia[i]->setValue(v.descansos.dias[i]);
        // nGrid4_Click reads m_descansoVariable later, to decide whether a week may be changed or
        // deleted.
        if (v.descansos.ajustados) {
            m_descansoVariable = v.descansos.variable;
            habilitaDias(v.descansos.diasHabilitados, v.descansos.botonesHabilitados);
        }
        m_checks[chkNoValidar]->setValue(v.noValidar);
        m_checks[chkTurnoEmpleado]->setValue(v.turnoEmpleado);
        m_checks[chkNoEnviar]->setValue(v.noEnviar);
        m_checks[chkExtrasAnticipado]->setValue(v.hextrasCfg);
        m_text1[txtTope]->setText(qlonglong(v.hextrasTope));
        m_checks[chkHorasTurno]->setValue(v.hrasTurno);
        // The colour number has red in the lowest byte, then green, then blue. Red 255, green 128
        // and blue 0 give 255 + 128 * 256 = 33023.
        if (m_lblEmpresa)
            m_lblEmpresa->setBackColor(long(v.colorEmpresa.red()) | long(v.colorEmpresa.green()) << 8 | long(v.colorEmpresa.blue()) << 16);
        if (normal) {
            for (int i : {txtTurno2, txtTurno3}) m_text1[i]->setEnabled(v.turnos23Habilitados);
            SetAntiguedad();
        }
    }
    m_huella->cargar(v);
    // The value of an entry can be seen here only after selecting it, so each one is selected in
    // turn until its value matches the stored code. sel remembers the match, or 1 when there is
    // none, and the last line selects it for good. A list with no entries gives 0 and is left
    // alone.
    for (int k = 5; k <= 9; ++k) {
        nText* t = m_adic[k];
        const int codigo = v.adicionales[k - 5];
        int sel = t->ListCount() > 0 ? 1 : 0;
        for (int i = 1; i <= t->ListCount(); ++i) {
            t->setListIndex(i);
            if (t->Text().toInt() == codigo) {
                sel = i;
                break;
            }
        }
        if (sel > 0) t->setListIndex(sel);
    }
    // what the read set is the record as stored, not a change of the user
    for (nText* t : std::as_const(m_text1)) t->setModificado(false);
    for (nText* t : std::as_const(m_adic)) t->setModificado(false);
    for (nText* t : {m_saldo, m_retardos, m_politica}) t->setModificado(false);
    for (nCheck* c : std::as_const(m_checks)) c->setModificado(false);
    for (nCheck* c : m_dia) c->setModificado(false);
    llenarGrid5();
    llenarGridSaldos();
    // The weeks of the previous employee must go, because GrabaDiasDesc saves m_semanas under the
    // current employee number. They are read again by FillnGrid2, now or when its tab is opened.
    m_semanas.clear();
    if (m_tabs3->TabSelected() == 1) FillnGrid2();
    else if (m_tabs3->TabSelected() == 5 && m_tabs3->Caption(5) == QLatin1String("Cred.")) LlenaGrid3();
    if (m_tabs1->TabSelected() == 3) CargaDatosAdicionales();
    m_leyendo = false;
}

void VA_EMPLEADOS::ponerMascara(const QString& mascara)
{
    // A mask shorter than seven letters leaves the remaining days unticked.
    for (int i = 0; i < 7; ++i) m_dia[i]->setValue(i < mascara.size() && mascara.at(i).toUpper() == QLatin1Char('S'));
}

void VA_EMPLEADOS::habilitaDias(bool dias, bool botones)
{
    // The seven days are switched together, which is why nGrid1_KeyDown can test one of them for
    // all. The printing button isn't included in the loop over the buttons.
    for (nCheck* c : m_dia) c->setEnabled(dias);
    m_checks[chkDescansoVariable]->setEnabled(dias);
    m_checks[chkDescansoFlotante]->setEnabled(dias);
    for (int i = 0; i < 3; ++i) m_prog[i]->setEnabled(botones);
}

QString VA_EMPLEADOS::mascaraDias() const
{
    QString m;
    // With only Sunday ticked the result is "NNNNNNS".
    for (nCheck* c : m_dia) m += c->Value() ? QLatin1Char('S') : QLatin1Char('N');
    return m;
}

// ---------------------------------------------------------------------------------------------
// rest-day programming and the history grids

void VA_EMPLEADOS::CargarMovtosDescansos()
{
    // Week i of the list goes to grid row i + 1. The buttons, the click handler and the deletion
    // all use this relation to get from the selected row to its week, so the grid must not be
    // sorted and both must gain and lose rows together.
    cDescansosEmpleado::leer(m_empleado, m_semanas);
    m_grid4->Clear();
    m_grid4->setRows(qMax<long>(5, m_semanas.size()));
    for (int i = 0; i < m_semanas.size(); ++i) {
        const cDescansosEmpleado::Semana& s = m_semanas[i];
        const long r = i + 1;
        m_grid4->setTextMatrix(r, colFecha, s.fecha);
        m_grid4->setTextMatrix(r, colMascara, s.mascara);
        m_grid4->setTextMatrix(r, colDias, listaDias(s.mascara));
        // Shift 0 means that the week has none, and then the shift cells stay empty.
        if (s.turno > 0) {
            m_grid4->setTextMatrix(r, colTurno, QString::number(s.turno) + QStringLiteral(" - ") + m_horario->Nombre(s.turno));
            m_grid4->setTextMatrix(r, colTurnoNo, s.turno);
        }
        m_grid4->setTextMatrix(r, colDocto, s.docto);
        m_grid4->setTextMatrix(r, colUsuario, s.usuario);
    }
    m_grid4->setRows(m_semanas.size());
}

void VA_EMPLEADOS::FillnGrid2()
{
    m_grid2->Clear();
    // The rest weeks are loaded here along with the movements, so opening the movements tab
    // refreshes both grids.
    CargarMovtosDescansos();
    cDescansosEmpleado::leerMovimientos(m_empleado, m_movimientos);
    m_grid2->setRows(m_movimientos.size());
    for (int i = 0; i < m_movimientos.size(); ++i) {
        m_grid2->setTextMatrix(i + 1, 1, m_movimientos[i].fecha);
        m_grid2->setTextMatrix(i + 1, 2, m_movimientos[i].descripcion);
    }
    if (!m_movimientos.isEmpty()) m_grid2->setRow(1);
    // The check returns a message when the order of the movements isn't as it expects, and an
    // empty text otherwise. The user is told each time the grid is filled, and the movements are
    // shown either way.
    const QString msg = cDescansosEmpleado::revisaSecuencia(m_movimientos);
    if (!msg.isEmpty()) RutinasAsistencia::nMsgOk(QStringLiteral("Movimientos IMSS"), msg);
}

void VA_EMPLEADOS::LlenaGrid3()
{
    QList<cDescansosEmpleado::Credencial> lista;
    cDescansosEmpleado::leerCredenciales(m_empleado, lista);
    m_grid3->Clear();
    m_grid3->setRows(lista.size());
    for (int i = 0; i < lista.size(); ++i) {
        const auto& c = lista[i];
        m_grid3->setTextMatrix(i + 1, 1, c.fecha);
        m_grid3->setTextMatrix(i + 1, 2, c.motivo);
        m_grid3->setTextMatrix(i + 1, 3, qlonglong(c.numero));
        m_grid3->setTextMatrix(i + 1, 4, c.incremento);
        m_grid3->setTextMatrix(i + 1, 5, c.usuario);
    }
    // Setting a row of an empty grid is avoided here, as in FillnGrid2.
    if (!lista.isEmpty()) m_grid3->setRow(1);
}

void VA_EMPLEADOS::llenarGrid5()
{
    QList<cDescansosEmpleado::Bitacora> lista;
    // The history of blocks is loaded for each employee read, without waiting for its tab to be
    // opened.
    cDescansosEmpleado::leerBloqueos(m_empleado, lista);
    m_grid5->Clear();
    m_grid5->setRows(lista.size());
    for (int i = 0; i < lista.size(); ++i) {
        m_grid5->setTextMatrix(i + 1, 1, lista[i].fecha);
        m_grid5->setTextMatrix(i + 1, 2, lista[i].tipo);
        m_grid5->setTextMatrix(i + 1, 3, lista[i].usuario);
    }
}

void VA_EMPLEADOS::llenarGridSaldos()
{
    // the list only: "Saldo de horas" shows the stored SaldoHoras, not this running balance
    QDate inicio, fin;
    // The called routine fills the grid itself. The two dates are there because it returns them,
    // and they aren't used further.
    RutinasAsistencia::MovimientosySaldoHoras(RutinasAsistencia::SaldoEconomico, m_empleado, m_grid6, inicio, fin);
}

void VA_EMPLEADOS::nLabel10_Click()
{
    // Starts as cancelled, so unless the dialog says otherwise, neither the grid nor the balance
    // is touched.
    bool cancelado = true;
    double saldo = 0;
    RutinasAsistencia::GeneraHorasDoit(m_empleado, cancelado, saldo);
    if (cancelado) return;
    llenarGridSaldos();
    m_saldo->setText(saldo);
    // UT_GENERAHORAS has stored it already; the next save has nothing of its own to write
    m_saldo->setModificado(false);
}

void VA_EMPLEADOS::nGrid1_KeyDown(int keyCode)
{
    // 32 is the space bar. habilitaDias enables the seven day boxes as one, so the second box
    // speaks for them all, and a locked week can't be changed through the keyboard either.
    if (keyCode != 32 || !m_dia[1]->isEnabled()) return;
    const long r = m_grid1->Row();
    if (r < 1 || r > 7) return;
    nCheck* c = m_dia[r - 1];
    c->setValue(!c->Value());
    // The flag is set by hand because the save hands over each day with its value and its flag.
    c->setModificado(true);
    if (existe()) m_barra->setModificado(true);
}

void VA_EMPLEADOS::nGrid4_Click(long row)
{
    // Rows beyond the list or without a valid date have no week behind them. The two buttons also
    // need an employee with a variable rest day.
    const bool fecha = row >= 1 && row <= m_semanas.size() && m_semanas[row - 1].fecha.isValid();
    m_prog[btnModificar]->setEnabled(fecha && m_descansoVariable);
    m_prog[btnEliminar]->setEnabled(fecha && m_descansoVariable);
}

void VA_EMPLEADOS::nButton2_Click(int index)
{
    // A new week starts from the days ticked at this moment, which the user can then change in the
    // dialog.
    QString mascara = mascaraDias();
    const quint8 tipo = quint8(cDescansosEmpleado::tipoNomina(empNumero(m_text1[txtNomina])));
    // Returns false when nothing is to be changed; otherwise the date, mask, shift and document
    // come back through the references. If the capturaDescanso function is set, it takes the place
    // of the dialog with the same arguments, so the code below works the same with either.
    const auto capturar = [&](QDate& fecha, QString& m, const QDate& ultima, bool modifica, qint16& turno, QString& docto) {
        if (capturaDescanso) return capturaDescanso(qint32(m_empleado), fecha, m, ultima, modifica, tipo, turno, docto);
        return PRO_CAPDIASDESC::Doit(qint32(m_empleado), fecha, m, ultima, modifica, tipo, 0, QDate(), nullptr, nullptr, turno, docto,
                                     this);
    };
    // Rewrites the whole grid row from its week, so the week must be up to date before the call.
    // It also flags the cells as changed, and GrabaDiasDesc clears those flags after the save.
    const auto mostrar = [this](long r) {
        const cDescansosEmpleado::Semana& s = m_semanas[r - 1];
        m_grid4->setTextMatrix(r, colFecha, s.fecha);
        m_grid4->setTextMatrix(r, colMascara, s.mascara);
        m_grid4->setTextMatrix(r, colDias, listaDias(s.mascara));
        m_grid4->setTextMatrix(r, colTurnoNo, s.turno);
        m_grid4->setTextMatrix(r, colTurno,
                               s.turno > 0 ? QString::number(s.turno) + QStringLiteral(" - ") + m_horario->Nombre(s.turno) : QString());
        m_grid4->setTextMatrix(r, colDocto, s.docto);
        for (int c : {colFecha, colDias, colUsuario, colTurno, colDocto}) m_grid4->setCellModificado(r, c, true);
    };
    const long r = m_grid4->Row();
    const bool conFecha = r >= 1 && r <= m_semanas.size() && m_semanas[r - 1].fecha.isValid();
    switch (index) {
    case btnAgregar: {
        // The front of the list supplies the shift to propose and the date of the last week given
        // to the dialog. Without any week these are 0 and an invalid date.
        qint16 turno = qint16(m_semanas.isEmpty() ? 0 : m_semanas.first().turno);
        QString docto;
        QDate fecha = QDate::currentDate();
        const QDate ultima = m_semanas.isEmpty() ? QDate() : m_semanas.first().fecha;
        if (!capturar(fecha, mascara, ultima, false, turno, docto)) return;
        cDescansosEmpleado::Semana s;
        s.fecha = fecha;
        s.mascara = mascara;
        s.turno = turno > 0 ? turno : 0;
        s.docto = docto;
        s.cambiada = true;
        // The week goes to the front of the list and a row is added to the grid to match, so that
        // row 1 and m_semanas[0] remain the same week. The row count is then corrected if the grid
        // is still shorter than the list, because mostrar(1) needs its row.
        m_semanas.prepend(s);
        m_grid4->AddRow(m_grid4->Rows() > 0 ? 1 : 0);
        if (m_grid4->Rows() < m_semanas.size()) m_grid4->setRows(m_semanas.size());
        mostrar(1);
        m_barra->setModificado(true);
        break;
    }
    case btnModificar: {
        if (!conFecha) return;
        cDescansosEmpleado::Semana& s = m_semanas[r - 1];
        // The dialog works on copies, so cancelling it leaves the week as it was. fechaOriginal
        // isn't changed here: EliminarDiaDesc needs it to find a stored week whose date has been
        // edited.
        QDate fecha = s.fecha;
        QString m = s.mascara, docto = s.docto;
        qint16 turno = qint16(s.turno);
        if (!capturar(fecha, m, s.fecha, true, turno, docto)) return;
        s.fecha = fecha;
        s.mascara = m;
        s.turno = turno > 0 ? turno : 0;
        s.docto = docto;
        s.cambiada = true;
        mostrar(r);
        m_barra->setModificado(true);
        break;
    }
    case btnEliminar:
        // Deletion acts on the database at once, unlike adding and changing, which wait for the
        // save of the record.
        if (conFecha) EliminarDiaDesc(m_semanas[r - 1].fecha);
        break;
    case btnImprimir: ImprimirListado(); break;
    default: break;
    }
}

bool VA_EMPLEADOS::GrabaDiasDesc()
{
    // Runs inside Empleado::Grabar, through the function that nBarra1_Grabar puts into the
    // edition. Its result goes back to that call.
    const bool ok = cDescansosEmpleado::grabar(m_empleado, m_semanas, m_turnoPor, ConfigEmpresa().TURNOENDESC, Usuario().USER_ID);
    // Afterwards, a week whose cambiada is still true keeps its cell flags, so the grid goes on
    // showing what hasn't been saved.
    for (long r = 1; r <= m_grid4->Rows(); ++r)
        if (r <= m_semanas.size() && !m_semanas[r - 1].cambiada)
            for (int c = 1; c <= 4; ++c) m_grid4->setCellModificado(r, c, false);
    return ok;
}

void VA_EMPLEADOS::EliminarDiaDesc(const QDate& fecha)
{
    const long r = m_grid4->Row();
    if (r < 1 || r > m_semanas.size() || !m_semanas[r - 1].fecha.isValid()) return;
    // The second button, No, is the default, so pressing Enter without thought deletes nothing.
    if (kv::MsgBox(QStringLiteral("¿Borrar movimiento?"), kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2) != kv::vbYes) return;
    // a week never stored has nothing to delete but its row
    const QDate clave = m_semanas[r - 1].fechaOriginal.isValid() ? m_semanas[r - 1].fechaOriginal : fecha;
    QString mascara;
    // On failure the list and the grid keep the week. On success the call returns a mask, which is
    // put into the day boxes below.
    if (!cDescansosEmpleado::eliminar(m_empleado, clave, mascara)) return;
    // List and grid lose the same position together, or the rows after it would point to the wrong
    // weeks.
    m_semanas.removeAt(r - 1);
    m_grid4->RemoveRow(r);
    ponerMascara(mascara);
}

void VA_EMPLEADOS::ImprimirListado()
{
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Listado de descansos programados"));
    p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    p.AgregaEncabezado(QStringLiteral("Empleado                                     Fecha        Día de descanso         Usuario      "));
    p.AgregaEncabezado(QString());
    // The name fills the first 45 columns of the first line, and later lines print 45 blanks in
    // its place. With the widths 13 and 24 that follow, the columns start at 45, 58 and 82, under
    // their headings.
    p.Imprime(QString::number(m_empleado) + QLatin1Char(' ') + empTexto(m_text1[txtNombre]), 45);
    int n = 0;
    for (const cDescansosEmpleado::Semana& s : std::as_const(m_semanas)) {
        // Weeks without a valid date are neither printed nor counted.
        if (!s.fecha.isValid()) continue;
        if (n > 0) p.Imprime(QString(), 45);
        p.Imprime(s.fecha.toString(QStringLiteral("dd/MM/yyyy")), 13);
        p.Imprime(listaDias(s.mascara), 24);
        p.Imprime(s.usuario, 14);
        p.SaltoLinea();
        ++n;
    }
    if (n > 0) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de registros: ") + QString::number(n));
    }
    p.TerminaReporte();
}

// ---------------------------------------------------------------------------------------------
// record bar events

void VA_EMPLEADOS::nBarra1_Alta(qint32& clave)
{
    // Proposes values for a new employee: class 1, the first cost centre and department, and the
    // employee's own key as the number in payroll. The user can still change them before saving.
    sinFoto();
    m_text1[txtClase]->setText(1);
    m_text1[txtCCtos]->setText(textoCentroCosto(1, 1));
    m_text1[txtTrabNom]->setText(qlonglong(clave));
}

void VA_EMPLEADOS::nBarra1_Baja(bool& cancel)
{
    // the bar never deletes an employee
    cancel = true;
    // With the deletion refused, the name parts are set again from the full name and the focus
    // returns to the key.
    SetNombre(empTexto(m_text1[txtNombre]));
    sinFoto();
    m_text1[txtClave]->setFocus();
}

void VA_EMPLEADOS::nBarra1_Localizar()
{
    // The focus moves to the key only when the search reports success, so a cancelled search
    // leaves the user where he was.
    if (kv::personnel::NOM_EMPLEADOS_LOCALIZA::LocalizarEnBarra(m_barra, localizaEmpleado, this)) m_text1[txtClave]->setFocus();
}

void VA_EMPLEADOS::nBarra1_Imprimir()
{
    mEngine::show(new kv::personnel::REP_EMPLEADOS, QStringLiteral("Reporte de empleados"), QStringLiteral("Reporte de empleados"));
}

void VA_EMPLEADOS::nButton1_Click()
{
    bool modificado = false;
    // The dialog changes m_grupos directly. It is written with the next save of the record, which
    // is why the bar has to be marked.
    kv::personnel::NOM_EMPLAGRUPAR::Doit(m_grupos, modificado, this);
    if (modificado) {
        m_barra->setModificado(true);
        FillAgrupadores();
    }
    // Lets the events still queued by the closed dialog run first, and then gives the focus to the
    // button.
    QCoreApplication::processEvents();
    m_grupoBtn->setFocus();
}

void VA_EMPLEADOS::fotoTomada(const QImage& foto)
{
    // The picture is only kept in memory and shown. It reaches storage when the record is saved,
    // so the flag and the bar's mark are what keep it from being lost.
    m_cDib = foto;
    m_bGrabarFotoGrafia = true;
    m_foto->setPixmap(QPixmap::fromImage(foto));
    m_barra->setModificado(true);
}

void VA_EMPLEADOS::cmdCaptura_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The camera window doesn't hold up this method: the picture arrives later through the
    // function passed here. Abrir may return null, and then there is no window to show.
    kv::personnel::frmCamara* c = kv::personnel::frmCamara::Abrir(this, [this](const QImage& foto) { fotoTomada(foto); });
    QApplication::restoreOverrideCursor();
    if (c) {
        c->show();
        c->raise();
    }
}

void VA_EMPLEADOS::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    Q_UNUSED(ssql);
    using kv::personnel::Campo;
    // Starting from the values read keeps those that the window doesn't show. The record is saved
    // by Empleado::Grabar, so no statement text is given to the bar.
    kv::personnel::EmpleadoEdicion e = kv::personnel::EmpleadoEdicion::desde(*m_leido);
    e.ntrab = empNumero(m_text1[txtClave]);
    e.esNuevo = esUpdate == 1;
    e.titulo = windowTitle();
    // Each value travels with its modified flag, so the receiver can tell a change by the user
    // from a value merely shown. This is why nBarra1_Leer clears all the flags after filling the
    // controls.
    const auto campo = [](nText* t) { return Campo{t->Text(), t->isModificado()}; };
    for (auto it = m_text1.cbegin(); it != m_text1.cend(); ++it) {
        const QString col = it.value()->AdoCampo();
        // Boxes without a column can't go into a map that is keyed by column. The key and the full
        // name are left out because they travel in members of their own.
        if (col.isEmpty() || it.key() == txtClave || it.key() == txtNombre) continue;
        e.entradas.insert(col, campo(it.value()));
    }
    // These two go under their column names like the text boxes. The remaining check boxes follow
    // below as named members.
    for (int n : {chkNoValidar, chkTurnoEmpleado})
        e.entradas.insert(m_checks[n]->AdoCampo(), {m_checks[n]->Value(), m_checks[n]->Modificado()});
    e.nombre = campo(m_text1[txtNombre]);
    e.cuenta = campo(m_text1[txtCCtos]);
    for (int i = 0; i < 7; ++i) e.dias[i] = {m_dia[i]->Value(), m_dia[i]->Modificado()};
    const auto casilla = [this](int n) { return Campo{m_checks[n]->Value(), m_checks[n]->Modificado()}; };
    e.hrasTurno = casilla(chkHorasTurno);
    e.noEnviar = casilla(chkNoEnviar);
    e.hextrasCfg = casilla(chkExtrasAnticipado);
    e.retBloqueo = casilla(chkBloqueado);
    e.descVariable = m_checks[chkDescansoVariable]->Value();
    e.descFlotante = m_checks[chkDescansoFlotante]->Value();
    e.directivo = m_checks[chkDirectivo]->Value();
    e.ngrupos = m_grupos;
    for (int k = 0; k < 5; ++k) {
        e.adicionales[k] = campo(m_adic[5 + k]);
        // Tells whether the company has the list in use, since CargaAdicionales disables a list
        // without a title.
        e.adicionalHabilitado[k] = m_adic[5 + k]->isEnabled();
    }
    // The "BAJA" label is the place where the window keeps this state. isVisibleTo asks whether it
    // would show when the window does, so the answer doesn't depend on the window being on screen.
    e.baja = m_vigente->isVisibleTo(this);
    e.retNum = campo(m_retardos);
    e.saldoHoras = campo(m_saldo);
    m_huella->huellas().aEdicion(e);
    e.foto = m_cDib;
    e.fotoNueva = m_bGrabarFotoGrafia;
    e.politica = campo(m_politica);
    // The rest weeks are passed as a function, so that Empleado::Grabar decides at which point of
    // its own work they are written.
    e.grabaDiasDesc = [this] { return GrabaDiasDesc(); };
    switch (m_registro->Grabar(e)) {
    case kv::personnel::ResultadoGrabar::Grabado:
        // Takes back the flag as the save left it in the edition.
        m_bGrabarFotoGrafia = e.fotoNueva;
        m_huella->huellas().grabadas();
        return;
    // The new employee wasn't accepted, so the window goes back to the employee remembered in
    // CATEMP.
    case kv::personnel::ResultadoGrabar::AltaRechazada:
        cancel = true;
        m_barra->InitData(QString::number(RutinasAsistencia::lVal(m_catemp)));
        return;
    // Sends the user to the box that has to be filled in before the record can be saved.
    case kv::personnel::ResultadoGrabar::SinCentroCostos:
        cancel = true;
        m_text1[txtCCtos]->setFocus();
        return;
    case kv::personnel::ResultadoGrabar::Error: cancel = true; return;
    }
}

void VA_EMPLEADOS::closeEvent(QCloseEvent* e)
{
    // Remembers the employee on screen, for cargar to open next time. This has to come before
    // Terminar, which is given the window to finish, because the number is read from the key box.
    RutinasAsistencia::RegisterPut(QStringLiteral("CATEMP"), QString::number(empNumero(m_text1[txtClave])));
    e->accept();
    mEngine::Terminar(this);
}


