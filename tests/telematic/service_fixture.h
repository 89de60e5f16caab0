#pragma once

// The fake of the agency's service on 127.0.0.1, trusted through a certificate the test suite
// makes once, and a program folder whose settings point the service's environments at it.

#include "fake_agency_service.h"
#include "sign_flow.h"

#include "recordstore/company_record.h"
#include "recordstore/settings.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "telematic/telematic_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The suite's certificate, and the fake service and settings built on it.
class AgencyServiceSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certificates = std::make_unique<QTemporaryDir>();
        QString error;
        certificate = TestCertificate::create(certificates->path(), QStringLiteral("agenzia"), &error);
        certificateError = error;
    }
    static void TearDownTestSuite()
    {
        certificate.reset();
        certificates.reset();
    }

    // Starts the fake service; fails the test when the suite has no certificate.
    void startService()
    {
        ASSERT_TRUE(certificate) << certificateError.toStdString();
        service = std::make_unique<FakeAgencyService>(certificate->certificateFile, certificate->keyFile);
    }

    // The settings of `folders`: the real and the test environment on the given hosts, short
    // time-outs, and the suite's certificate trusted unless told otherwise.
    static void writeServiceSettings(const Folders &folders, const QString &realHost, const QString &testHost,
                                     bool trustCertificate = true)
    {
        QByteArray ini = "[WebService]\nHostReale=" + realHost.toUtf8() + "\nHostProva=" + testHost.toUtf8()
            + "\nTimeoutConnessione=5\nTimeoutRisposta=20\n";
        if (trustCertificate)
            ini += "CaFile=" + certificate->certificateFile.toUtf8() + "\n";
        TempProgramFolder::writeBytes(folders.generalDataFile(Settings::fileName()), ini);
    }

    static inline std::unique_ptr<QTemporaryDir> certificates;
    static inline std::optional<TestCertificate> certificate;
    static inline QString certificateError;

    std::unique_ptr<FakeAgencyService> service;
};

class ServiceFixture : public AgencyServiceSuite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startService());
        pointSettingsAt(service->host());
        company = CompanyRecord::blank();
        company.TelematicUserCode = QStringLiteral("ABCD");
        company.TelematicUserName = QStringLiteral("RSSMRA80A01H501U");
        company.TelematicPassword = QStringLiteral("segreta");
    }

    // Both environments on `host`, with the test certificate trusted.
    void pointSettingsAt(const QString &host, bool trustCertificate = true)
    {
        writeServiceSettings(folder.folders(), host, host, trustCertificate);
    }

    telematic::ServiceEndpoint endpoint(bool real = false) const
    {
        return telematic::BindTelematicoService(Settings(folder.folders()), company, real, folder.folders().temp);
    }

    QString attachmentPath() const { return folder.folders().tempFile(telematic::responseAttachmentName()); }

    TempProgramFolder folder;
    CompanyRecord company;
    ScriptedOperator op;
};
