// The upper layer's header.
#pragma once
