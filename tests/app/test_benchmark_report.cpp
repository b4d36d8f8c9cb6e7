// The JSON report's optional parts and its strings: what other measurements plug in is written
// as objects, strings are escaped, figures JSON cannot hold become null. (The fields of a real
// run are checked with jq by the display test.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/benchmark_report.h"

namespace {

TEST(BenchmarkReport, WritesOptionalFiguresEscapedStringsAndNullForNonNumbers) {
    BenchmarkReport report;
    report.frameMs = {4.0, 1.0, 3.0, 2.0};
    report.seconds = 0.01;
    report.renderer = "a \"quoted\" back\\slash\x01";
    report.arguments = {"--benchmark", "4"};
    std::string json = BenchmarkJson(report);
    EXPECT_NE(json.find("\"frame_ms\": [\n    4,\n    1,\n    3,\n    2\n  ]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"median_ms\": 2.5,"), std::string::npos);
    EXPECT_NE(json.find("\"fps\": 400,"), std::string::npos);
    EXPECT_NE(json.find("\"renderer\": \"a \\\"quoted\\\" back\\\\slash\\u0001\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"arguments\": [\"--benchmark\", \"4\"]"), std::string::npos);
    EXPECT_NE(json.find("\"path\": null"), std::string::npos);
    EXPECT_NE(json.find("\"passes_ms\": null"), std::string::npos);
    EXPECT_NE(json.find("\"rasteriser\": null"), std::string::npos);

    report.passesMs = NamedFigures{{"main", 1.5}, {"water", 0.25}};
    report.rasteriser = NamedFigures{{"busy ms per frame", 3.0}, {"efficiency", std::nan("")}};
    report.path = "docs/tour.path";
    json = BenchmarkJson(report);
    EXPECT_NE(json.find("\"passes_ms\": {\"main\": 1.5, \"water\": 0.25}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"rasteriser\": {\"busy ms per frame\": 3, \"efficiency\": null}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"path\": \"docs/tour.path\""), std::string::npos);
}

}  // namespace
