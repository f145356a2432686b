#pragma once
// The company settings the attendance engine consults, taken once per engine object so that
// placing and evaluating thousands of punches never goes back to the settings for each one.
#include <QString>

struct cParametrosMotor {
    // punch processor
    QString PER_CHKBJ;
    int BATCH_CAM = 0;
    long NDIGTAR = 0;
    long ETESPERA = 0;
    long CTESPERA = 0;
    long ETANTICIP = 0;
    int IC_TMINHRA = 0;
    QString TURNO_POR;
    bool TURNOENDESC = false;
    bool TNOENDCERO = false;
    QString IR_NOVALIT;
    double CH_ENTRADA = 0;
    QString PER_COMSE;
    int DES_INI = 0, DES_FIN = 0, COM_INI = 0, COM_FIN = 0, CEN_INI = 0, CEN_FIN = 0;
    // evaluation
    int IPBASERET = 0;
    QString DIAS_CFG = QStringLiteral("0");
    QString DIAS_INCOM;
    QString HEXT_CFG = QStringLiteral("0");
    bool RESTAMIN_COM = false;
    int IPSUMARHE = 0;
    bool HE_PPM = false;
    QString ID_EMPNCHK;
    QString CCDP_FMTO;
    // installation
    int swEmpresa = 0;
    QString CIANOM;

    // The settings of the open company.
    static cParametrosMotor actuales();
    // Replaces what actuales() answers (tests, and a settings window after saving).
    static void fijar(const cParametrosMotor& p);
    static void olvidar();
};
