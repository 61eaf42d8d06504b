#pragma once
// The floor everything stands on.
