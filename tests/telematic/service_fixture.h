#pragma once

// A program folder whose settings point both environments of the agency's service at a fake
// of ours on 127.0.0.1, trusted through the test's own certificate.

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

class ServiceFixture : public ::testing::Test {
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

    void SetUp() override
    {
        ASSERT_TRUE(certificate) << certificateError.toStdString();
        service = std::make_unique<FakeAgencyService>(certificate->certificateFile, certificate->keyFile);
        pointSettingsAt(service->host());
        company = CompanyRecord::blank();
        company.TelematicUserCode = QStringLiteral("ABCD");
        company.TelematicUserName = QStringLiteral("RSSMRA80A01H501U");
        company.TelematicPassword = QStringLiteral("segreta");
    }

    // Both environments on `host`, with the test certificate trusted.
    void pointSettingsAt(const QString &host, bool trustCertificate = true)
    {
        QByteArray ini = "[WebService]\nHostReale=" + host.toUtf8() + "\nHostProva=" + host.toUtf8()
            + "\nTimeoutConnessione=5\nTimeoutRisposta=20\n";
        if (trustCertificate)
            ini += "CaFile=" + certificate->certificateFile.toUtf8() + "\n";
        TempProgramFolder::writeBytes(folder.folders().generalDataFile(Settings::fileName()), ini);
    }

    telematic::ServiceEndpoint endpoint(bool real = false) const
    {
        return telematic::BindTelematicoService(Settings(folder.folders()), company, real, folder.folders().temp);
    }

    QString attachmentPath() const { return folder.folders().tempFile(telematic::responseAttachmentName()); }

    static inline std::unique_ptr<QTemporaryDir> certificates;
    static inline std::optional<TestCertificate> certificate;
    static inline QString certificateError;

    TempProgramFolder folder;
    std::unique_ptr<FakeAgencyService> service;
    CompanyRecord company;
    ScriptedOperator op;
};
